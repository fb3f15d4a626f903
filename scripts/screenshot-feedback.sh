#!/usr/bin/env bash
# Starts Runeweave on a virtual X display, opens "Help > Send Feedback...",
# marks "I like it!", types a short message and an address, and saves a PNG
# picture of the feedback window; then again under a dark palette, as
# <output>-dark.png.
#
#   scripts/screenshot-feedback.sh [output.png]
#
# The output defaults to build/screenshots/feedback.png. The program is
# $RUNEWEAVE_DEMO_BIN if set, else build/release/tests/tools/runeweave_demo
# (the window with the hidden options of tests/tools/demo_hooks.h), built
# with the "release" preset when it is missing. Needs xvfb and xauth
# (scripts/debian-packages.txt). Nothing is sent.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window-common.sh"
picture_output feedback.png "${1:-}"

# The update check finds nothing listening, so the picture shows the
# window alone.
keep_to_itself
dark="${output%.png}-dark.png"
rm -f "$dark"
on_xvfb 60 RUNEWEAVE_DEMO_FEEDBACK_SCREENSHOT="$output" "$demo"
on_xvfb 60 RUNEWEAVE_DEMO_FEEDBACK_SCREENSHOT="$dark" RUNEWEAVE_DEMO_PALETTE=dark "$demo"

for picture in "$output" "$dark"; do
  [ -s "$picture" ] || { echo "no screenshot written: $picture" >&2; exit 1; }
  echo "$picture"
done
