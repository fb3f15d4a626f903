#!/usr/bin/env bash
# Starts Runeweave on a virtual X display and saves a PNG picture of each of
# its smaller dialogs, once as the desktop gives them and once under a dark
# palette (<name>-dark.png): the key prompt of "Simple Encryption"
# (key-prompt.png) and "Settings > Change Font..." (font-dialog.png).
#
#   scripts/screenshot-dialogs.sh [folder]
#
# The pictures go to build/screenshots/ unless a folder is named. The
# program is $RUNEWEAVE_DEMO_BIN if set, else
# build/release/tests/tools/runeweave_demo (the window with the hidden
# options of tests/tools/demo_hooks.h), built with the "release" preset when
# it is missing. Needs xvfb, xauth and openbox, whose frames and captions the pictures show
# (scripts/debian-packages.txt). Nothing is sent.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window-common.sh"
folder=${1:-"$root/build/screenshots"}
keep_to_itself

for shot in KeyPrompt:key-prompt ChangeFont1:font-dialog; do
  dialog=${shot%%:*}
  name=${shot#*:}
  for palette in light dark; do
    suffix=
    [ "$palette" = dark ] && suffix=-dark
    picture_output "$name$suffix.png" "$folder/$name$suffix.png"
    on_xvfb 60 "${window_manager[@]}" RUNEWEAVE_DEMO_DIALOG="$dialog" RUNEWEAVE_DEMO_SCREENSHOT="$output" \
      RUNEWEAVE_DEMO_PALETTE="$palette" "$demo"
    [ -s "$output" ] || { echo "no screenshot written: $output" >&2; exit 1; }
    echo "$output"
  done
done
