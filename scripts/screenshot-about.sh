#!/usr/bin/env bash
# Starts Runeweave on a virtual X display, opens the about box as
# Help > "About..." does, lets the letter rain fall for two seconds and saves
# a PNG picture of the box.
#
#   scripts/screenshot-about.sh [output.png]
#
# The output defaults to build/screenshots/about-box.png. The program is
# $RUNEWEAVE_BIN if set, else build/release/app/runeweave, which is built
# with the "release" preset when it is missing. Needs xvfb and xauth
# (scripts/debian-packages.txt).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
output=${1:-"$root/build/screenshots/about-box.png"}
bin=${RUNEWEAVE_BIN:-"$root/build/release/app/runeweave"}

if [ ! -x "$bin" ]; then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target runeweave)
fi
mkdir -p "$(dirname "$output")"
output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")
rm -f "$output"

# The program grabs the about box once the rain has run, saves the picture
# and exits; the timeout only guards against a program that hangs.
timeout 60 xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24 -dpi 96" \
  env QT_QPA_PLATFORM=xcb \
      RUNEWEAVE_DEMO_ABOUT=1 \
      RUNEWEAVE_DEMO_SCREENSHOT="$output" \
      "$bin"

[ -s "$output" ] || { echo "no screenshot written" >&2; exit 1; }
echo "$output"
