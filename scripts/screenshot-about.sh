#!/usr/bin/env bash
# Starts Runeweave on a virtual X display, opens the about box as
# Help > "About..." does, lets the letter rain fall for two seconds and saves
# a PNG picture of the box; then again under a dark palette, as
# <output>-dark.png.
#
#   scripts/screenshot-about.sh [output.png]
#
# The output defaults to build/screenshots/about-box.png. The program is
# $RUNEWEAVE_DEMO_BIN if set, else build/release/tests/tools/runeweave_demo
# (the window with the hidden options of tests/tools/demo_hooks.h), built
# with the "release" preset when it is missing. Needs xvfb and xauth
# (scripts/debian-packages.txt). Nothing is sent.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window-common.sh"
picture_output about-box.png "${1:-}"
keep_to_itself

# The program grabs the about box once the rain has run, saves the picture
# and exits; the timeout only guards against a program that hangs.
dark="${output%.png}-dark.png"
rm -f "$dark"
on_xvfb 60 RUNEWEAVE_DEMO_ABOUT=1 RUNEWEAVE_DEMO_SCREENSHOT="$output" "$demo"
on_xvfb 60 RUNEWEAVE_DEMO_ABOUT=1 RUNEWEAVE_DEMO_SCREENSHOT="$dark" RUNEWEAVE_DEMO_PALETTE=dark "$demo"

for picture in "$output" "$dark"; do
  [ -s "$picture" ] || { echo "no screenshot written: $picture" >&2; exit 1; }
  echo "$picture"
done
