#!/usr/bin/env bash
# Builds the Debian package, build/package/runeweave_<version>_amd64.deb, and
# checks it:
#
#   bash scripts/package.sh
#
# The "package" preset is configured afresh with Debian's build flags
# (dpkg-buildflags, all hardening on) and the install prefix /usr; CPack
# makes the package, its dependencies computed from the binaries by
# dpkg-shlibdeps. The packaged programs are then tried from an unpacked
# copy, and lintian checks the package: an error fails the script, warnings
# are shown.
#
# The build is reproducible: SOURCE_DATE_EPOCH (the last commit's time
# unless set) stands in for "now" everywhere a date could slip in (rcc's
# resource times, the manual pages, the package's member times), so two
# builds of one commit give the same package; scripts/check-reproducible.sh
# builds twice and compares. RUNEWEAVE_BUILD_JOBS sets the build's parallel
# jobs (default: one per processor). Install it with
#
#   sudo apt install ./build/package/runeweave_<version>_amd64.deb
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || stat -c %Y "$root/CMakeLists.txt")
fi
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
cmake --preset package --fresh >/dev/null
cmake --build --preset package -j "${RUNEWEAVE_BUILD_JOBS:-$(nproc)}"
rm -f build/package/runeweave_*.deb
cpack --preset package >/dev/null
deb=$(ls build/package/runeweave_*.deb)
echo "== $deb"
dpkg-deb --field "$deb"

# The packaged programs, unpacked: they run, and the window, given a file,
# stays up and keeps its settings in the user's folder. The program answers
# none of the hidden options the tests drive the window with, so it is left
# running for a few seconds and then ended.
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$deb" "$check/root"
[ "$(printf 'Hi' | "$check/root/usr/bin/runeweave-cli" encode base64)" = "SGk=" ]
printf 'caf\xC3\xA9' >"$check/note.txt"
status=0
env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$check/config" RUNEWEAVE_WEB_HOST=127.0.0.1:9 \
  timeout 5 "$check/root/usr/bin/runeweave" "$check/note.txt" 2>/dev/null || status=$?
[ "$status" = 124 ] || { echo "the packaged window ended by itself (exit code $status)" >&2; exit 1; }
[ -d "$check/config/KESTRIL/Runeweave" ] || { echo "the packaged window chose no per-user data folder" >&2; exit 1; }
if strings "$check/root/usr/bin/runeweave" | grep -qE 'RUNEWEAVE_DEMO|RUNEWEAVE_ANNOUNCE_READY'; then
  echo "the packaged window carries the hidden options of the tests" >&2
  exit 1
fi
echo "== the packaged programs work"

echo "== lintian"
lintian --fail-on error "$deb"
echo "== lintian: no errors"
