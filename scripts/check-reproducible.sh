#!/usr/bin/env bash
# Builds the Debian package twice, each time from an empty build folder and
# at another moment, and checks that the two packages are byte for byte the
# same (scripts/package.sh pins every date to SOURCE_DATE_EPOCH):
#
#   bash scripts/check-reproducible.sh
#
# Prints "reproducible" and the package's SHA-256 when they match; otherwise
# the members that differ, and fails. Takes two package builds' time.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)
fi
export SOURCE_DATE_EPOCH

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for round in 1 2; do
  rm -rf build/package
  echo "== build $round"
  if ! bash scripts/package.sh >"$work/build-$round.log" 2>&1; then
    tail -n 40 "$work/build-$round.log" >&2
    echo "build $round failed" >&2
    exit 1
  fi
  cp build/package/runeweave_*.deb "$work/$round.deb"
done

if cmp -s "$work/1.deb" "$work/2.deb"; then
  echo "== reproducible: $(basename build/package/runeweave_*.deb)"
  sha256sum "$work/1.deb" | cut -d' ' -f1
  exit 0
fi

echo "== the two packages differ" >&2
for round in 1 2; do
  dpkg-deb -R "$work/$round.deb" "$work/tree-$round"
  dpkg-deb -c "$work/$round.deb" >"$work/list-$round"
done
diff "$work/list-1" "$work/list-2" >&2 || true
diff -rq "$work/tree-1" "$work/tree-2" >&2 || true
exit 1
