#!/usr/bin/env bash
# Starts Runeweave on a virtual X display, puts a short sample into the input
# box (ENCODE, Base64) and saves a PNG picture of the main window; then again
# under a dark palette, as a dark desktop theme gives it, with the output box
# focused and its first line selected, beside it as <output>-dark.png.
#
#   scripts/screenshot-main-window.sh [output.png]
#
# The output defaults to build/screenshots/main-window.png. The program is
# $RUNEWEAVE_DEMO_BIN if set, else build/release/tests/tools/runeweave_demo
# (the window with the hidden options of tests/tools/demo_hooks.h), built
# with the "release" preset when it is missing. Needs xvfb and xauth
# (scripts/debian-packages.txt). Nothing is sent.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window-common.sh"
picture_output main-window.png "${1:-}"
keep_to_itself
dark="${output%.png}-dark.png"
rm -f "$dark"

sample=$'Hello, world!\nSecond line: caf\u00e9, \u00fcber, \u2713'

# The program grabs its own window once the sample is in, saves the picture
# and exits; the timeout only guards against a program that hangs.
shoot() {
  on_xvfb 60 RUNEWEAVE_DEMO_TEXT="$sample" "$@" "$demo"
}
shoot RUNEWEAVE_DEMO_SCREENSHOT="$output"
shoot RUNEWEAVE_DEMO_SCREENSHOT="$dark" RUNEWEAVE_DEMO_PALETTE=dark RUNEWEAVE_DEMO_SELECT_OUTPUT=1

for picture in "$output" "$dark"; do
  [ -s "$picture" ] || { echo "no screenshot written: $picture" >&2; exit 1; }
  echo "$picture"
done
