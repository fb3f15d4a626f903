#!/usr/bin/env bash
# Starts Runeweave on a virtual X display and saves a PNG picture of each
# dialog of the encoding commands, in the light palette and in a dark one:
# "Save As with Encoding...", "Fix Broken Encoding..." (on a sample of
# broken Cyrillic, Detect pressed) and the list of every encoding of
# "Reload with Encoding" (a file loaded first, "win" searched for).
#
#   scripts/screenshot-encoding-dialogs.sh [folder]
#
# The pictures go to build/screenshots/ unless a folder is named:
# save-encoding.png, fix-encoding.png, encoding-list.png and each with
# -dark before .png. The program is $RUNEWEAVE_DEMO_BIN if set, else
# build/release/tests/tools/runeweave_demo, which is built with the "release"
# preset when it is missing. Needs xvfb and xauth
# (scripts/debian-packages.txt). Nothing is sent.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window-common.sh"
picture_output save-encoding.png "${1:+$1/save-encoding.png}"
folder=$(dirname "$output")
keep_to_itself
sample="$window_config/sample.txt"
printf 'caf\xe9 \x80 na\xefve' >"$sample"

shoot() {  # COMMAND PICTURE [ENV...] [FILE]
  local command=$1 picture=$2
  shift 2
  rm -f "$folder/$picture"
  on_xvfb 60 RUNEWEAVE_DEMO_DIALOG_SCREENSHOT="$command|$folder/$picture" "$@"
  [ -s "$folder/$picture" ] || { echo "no screenshot written: $folder/$picture" >&2; exit 1; }
  echo "$folder/$picture"
}
for palette in light dark; do
  suffix=""
  [ "$palette" = dark ] && suffix="-dark"
  shoot SaveAswithEncoding1 "save-encoding$suffix.png" RUNEWEAVE_DEMO_PALETTE=$palette "$demo"
  shoot FixBrokenEncoding1 "fix-encoding$suffix.png" RUNEWEAVE_DEMO_PALETTE=$palette "$demo"
  shoot MoreEncodings1 "encoding-list$suffix.png" RUNEWEAVE_DEMO_PALETTE=$palette "$demo" "$sample"
done
