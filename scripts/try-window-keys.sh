#!/usr/bin/env bash
# Tries the window as a keyboard user would, on a virtual X display (Qt's
# xcb platform, as on a desktop): every menu command through its access
# letters or shortcut, the output copied to the clipboard and read back as
# a terminal reads it (no CR may come with it), the files that "Save to
# file..." writes, and the running-instance marker, there while the program
# runs and gone after "Exit". Besides the keys: a file dragged onto the
# window through the X server, as from a file manager, loads; and "Online
# Help" hands its address to the desktop's opener, here a stand-in for
# xdg-open that writes down what it was given.
#
#   scripts/try-window-keys.sh
#
# The program is $RUNEWEAVE_BIN if set, else build/release/app/runeweave;
# the drag comes from $RUNEWEAVE_DRAG_SOURCE if set, else
# build/release/tests/tools/drag_source. Either is built with the "release"
# preset when it is missing. The program runs from a copy in a temporary
# folder, which is then its data folder, so no settings of the build or the
# user change. Needs xvfb, xauth, xdotool and xclip
# (scripts/debian-packages.txt). Prints each step; exits 1 at the first
# that fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window-common.sh"
drag_source=${RUNEWEAVE_DRAG_SOURCE:-"$root/build/release/tests/tools/drag_source"}

if [ "${1:-}" != --inside ]; then
  if [ ! -x "$drag_source" ]; then
    (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target drag_source)
  fi
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp "$bin" "$work/runeweave"
  mkdir -m 700 "$work/runtime"
  # The per-user store of the update check stays in the folder too, and the
  # check finds nothing listening.
  mkdir "$work/config"
  export XDG_CONFIG_HOME="$work/config"
  export RUNEWEAVE_WEB_HOST=${RUNEWEAVE_WEB_HOST:-127.0.0.1:9}
  exec_status=0
  timeout 180 xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24 -dpi 96" \
    bash "${BASH_SOURCE[0]}" --inside "$work" || exec_status=$?
  exit "$exec_status"
fi

work=$2
export XDG_RUNTIME_DIR="$work/runtime"
marker="$XDG_RUNTIME_DIR/KESTRIL_Runeweave.lock"

fail() { echo "FAILED: $*" >&2; exit 1; }
step() { echo "-- $*"; }
focused() { xdotool getwindowfocus getwindowname 2>/dev/null || true; }
# Waits up to five seconds for `condition` (a command) to hold.
wait_for() {
  local tries=50
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}
has_focus() { [ "$(focused)" = "$1" ]; }
keys() { xdotool key --delay 60 "$@"; }
# Without a window manager nobody gives the main window the keyboard back
# when a dialog closes; this does what one would.
back_to_window() { xdotool windowfocus --sync "$window"; wait_for has_focus "KESTRIL - Runeweave"; }
# Answers the file dialog now open with `path`.
choose_file() {
  wait_for has_focus "$1" || fail "no \"$1\" dialog (focus: $(focused))"
  xdotool type --delay 20 "$2"
  keys Return
  back_to_window
}
expect_file() {
  wait_for test -s "$1" || [ -z "$2" ] || fail "$1 not written"
  [ "$(od -An -c "$1" | tr -s ' ')" = "$(printf '%s' "$2" | od -An -c | tr -s ' ')" ] ||
    fail "$1 holds $(od -An -c "$1"), not $(printf '%s' "$2" | od -An -c)"
}
dialog_and_escape() {
  keys "$1" "$2"
  wait_for has_focus "$3" || fail "$1 $2 showed no \"$3\" (focus: $(focused))"
  keys Escape
  back_to_window
}

# Where a drag starts and ends: the top left corner of `window` and its
# size, as "x y width height".
window_box() {
  xdotool getwindowgeometry --shell "$1" |
    awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "WIDTH" { w = $2 }
             $1 == "HEIGHT" { h = $2 } END { print x, y, w, h }'
}

printf 'SGk=' > "$work/in.txt"
printf 'RHJvcHBlZA==' > "$work/dropped.txt"  # "Dropped"
# No browser here: the desktop's opener is this, first on the program's
# PATH, and it only notes each address it is given.
mkdir "$work/bin"
cat > "$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >> '$work/opened.txt'
EOF
chmod +x "$work/bin/xdg-open"
PATH="$work/bin:$PATH" QT_QPA_PLATFORM=xcb "$work/runeweave" > "$work/runeweave.log" 2>&1 &
app=$!
window=$(xdotool search --sync --name "KESTRIL - Runeweave" | head -1)
back_to_window
[ -e "$marker" ] || fail "no running-instance marker"
step "window up, marker in place"

# DECODE and Base64 are chosen at the start; Tab, Tab reaches the input box.
# The input box has the keyboard from the start.
xdotool type --delay 40 'YQpiCmM='
keys Tab ctrl+a ctrl+c
wait_for test -n "$(xclip -o -selection clipboard 2>/dev/null)" || fail "nothing on the clipboard"
[ "$(xclip -o -selection clipboard | od -An -c | tr -s ' ')" = " a \n b \n c" ] ||
  fail "clipboard holds $(xclip -o -selection clipboard | od -An -c)"
step "output copied with Tab, Ctrl+A, Ctrl+C: LF line breaks only"

keys alt+o a
choose_file "Save As" "$work/out1.txt"
expect_file "$work/out1.txt" $'a\r\nb\r\nc'
step "Alt+O, A: Save to file... writes CR LF"

keys ctrl+o
choose_file "Open" "$work/in.txt"
keys ctrl+s
choose_file "Save As" "$work/out2.txt"
expect_file "$work/out2.txt" "Hi"
step "Ctrl+O: Load from file..., Ctrl+S: Save to file..."

keys alt+o f alt+o a
choose_file "Save As" "$work/out3.txt"
expect_file "$work/out3.txt" "Hi"
step "Alt+O, F: Fix Broken UTF-8 Encoding"

keys alt+i l
choose_file "Open" "$work/in.txt"
step "Alt+I, L: Load from file..."

# A file manager's drag, by the mouse through the X server (XDND): pressed
# on the drag source's window, moved in steps onto the input box, with
# time between them for the two programs to trade their messages, and let
# go there. The source says what the window did with the drop.
QT_QPA_PLATFORM=xcb "$drag_source" "$work/dropped.txt" > "$work/drag.txt" 2> "$work/drag.log" &
dragger=$!
source_window=$(timeout 10 xdotool search --sync --onlyvisible --name '^drag source$' | head -1)
[ -n "$source_window" ] || fail "the drag source showed no window"
xdotool windowmove --sync "$source_window" 20 20
read -r sx sy sw sh < <(window_box "$source_window")
read -r tx ty tw th < <(window_box "$window")
from_x=$((sx + sw / 2)) from_y=$((sy + sh / 2))
to_x=$((tx + tw / 2)) to_y=$((ty + th / 3))  # the middle of the input box
xdotool mousemove --sync "$from_x" "$from_y"
sleep 0.2
xdotool mousedown 1
sleep 0.2
for i in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync $((from_x + (to_x - from_x) * i / 8)) $((from_y + (to_y - from_y) * i / 8))
  sleep 0.1
done
for dx in 4 8 12; do  # over the box, until it has said it takes the file
  xdotool mousemove --sync $((to_x + dx)) "$to_y"
  sleep 0.15
done
xdotool mouseup 1
wait_for test -s "$work/drag.txt" || fail "the drag did not end"
[ "$(cat "$work/drag.txt")" = copy ] || fail "the drop was not taken: $(cat "$work/drag.txt")"
back_to_window
keys ctrl+s
choose_file "Save As" "$work/out4.txt"
expect_file "$work/out4.txt" "Dropped"
wait_for bash -c "! kill -0 $dragger 2>/dev/null" || fail "the drag source did not end"
wait "$dragger" || fail "the drag source ended with status $?"
step "a file dragged from another program onto the input box loads"

dialog_and_escape alt+i d "Detect Encoding"
keys ctrl+d
wait_for has_focus "Detect Encoding" || fail "Ctrl+D showed no \"Detect Encoding\" (focus: $(focused))"
keys Escape
back_to_window
step "Alt+I, D and Ctrl+D: Detect Encoding..."

dialog_and_escape alt+s c "Font"
step "Alt+S, C: Change Font..."

keys alt+s r
wait_for grep -q "RemoveNullCharacters=OFF" "$work/settings.ini" || fail "Remove Null Characters not stored"
step "Alt+S, R: Remove Null Characters"

dialog_and_escape alt+s d "Confirmation"
step "Alt+S, D: Reset to Defaults... (answered with Escape)"

dialog_and_escape alt+h f "Runeweave feedback"
step "Alt+H, F: Send Feedback..."

dialog_and_escape alt+h a "About Runeweave"
step "Alt+H, A: About..."

help_address="http://$RUNEWEAVE_WEB_HOST/help/runeweave/"
opened() { [ -f "$work/opened.txt" ] && [ "$(wc -l < "$work/opened.txt")" -eq "$1" ]; }
keys F1
wait_for opened 1 || fail "F1 opened nothing"
sleep 0.3
opened 1 || fail "F1 opened $(wc -l < "$work/opened.txt") addresses"
keys alt+h n
wait_for opened 2 || fail "Alt+H, N opened nothing"
sleep 0.3
opened 2 || fail "Alt+H, N opened more than one address"
[ "$(sort -u "$work/opened.txt")" = "$help_address" ] ||
  fail "the help address is not $help_address: $(cat "$work/opened.txt")"
wait_for has_focus "KESTRIL - Runeweave" || fail "the window lost the keyboard (focus: $(focused))"
step "F1, Alt+H, N: Online Help opens $help_address"

# The item is enabled once the update check has finished, failed or not:
# here a moment after its post, which nothing at the port answers. The
# check notes the post in its store just before it is sent.
check_posted() { grep -qs "^LastUpdateCheckCount=" "$work"/config/*/*/update.ini; }
wait_for check_posted || fail "the update check did not run"
store=$(echo "$work"/config/*/*/update.ini)
sleep 0.5
keys alt+h u
wait_for grep -q "^ShowUpdate=0" "$store" || fail "Alt+H, U did not switch update notifications off"
keys alt+h u
wait_for grep -q "^ShowUpdate=1" "$store" || fail "Alt+H, U did not switch update notifications on"
wait_for has_focus "KESTRIL - Runeweave" || fail "the window lost the keyboard (focus: $(focused))"
step "Alt+H, U: Update Notifications, off and on again"

windows_shown() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
before=$(windows_shown)
keys shift+F10  # the focus is back in the output box, where Tab took it
wait_for test "$(windows_shown)" -gt "$before" || fail "Shift+F10 opened no menu"
keys Escape
wait_for test "$(windows_shown)" -eq "$before" || fail "the context menu did not close"
step "Shift+F10: the box's context menu"

keys alt+i x
wait_for bash -c "! kill -0 $app 2>/dev/null" || fail "Alt+I, X did not end the program"
wait "$app" || fail "the program ended with status $?"
[ ! -e "$marker" ] || fail "the running-instance marker stayed behind"
step "Alt+I, X: Exit; nothing left in the runtime folder"
echo "all steps passed"
