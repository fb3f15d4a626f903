#!/usr/bin/env bash
# Starts Runeweave on a virtual X display, puts a URL-encoded text into the
# input box while DECODE and Base64 are selected, and saves a PNG picture of
# the main window with the status bar's hint, then of the "Detect Encoding"
# dialog beside it as <output>-dialog.png; then both again under a dark
# palette, as <output>-dark.png and <output>-dark-dialog.png.
#
#   scripts/screenshot-detect.sh [output.png]
#
# The output defaults to build/screenshots/detect.png. The program is
# $RUNEWEAVE_DEMO_BIN if set, else build/release/tests/tools/runeweave_demo
# (the window with the hidden options of tests/tools/demo_hooks.h), built
# with the "release" preset when it is missing. Needs xvfb and xauth
# (scripts/debian-packages.txt). Nothing is sent.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window-common.sh"
picture_output detect.png "${1:-}"
keep_to_itself
dark="${output%.png}-dark.png"
rm -f "$dark" "${output%.png}-dialog.png" "${dark%.png}-dialog.png"

on_xvfb 60 RUNEWEAVE_DEMO_DETECT_SCREENSHOT="$output" "$demo"
on_xvfb 60 RUNEWEAVE_DEMO_DETECT_SCREENSHOT="$dark" RUNEWEAVE_DEMO_PALETTE=dark "$demo"

for picture in "$output" "${output%.png}-dialog.png" "$dark" "${dark%.png}-dialog.png"; do
  [ -s "$picture" ] || { echo "no screenshot written: $picture" >&2; exit 1; }
  echo "$picture"
done
