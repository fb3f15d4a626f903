#!/usr/bin/env bash
# Tries the window as a keyboard user would, on a virtual X display (Qt's
# xcb platform, as on a desktop): every menu command through its access
# letters or shortcut, the output copied to the clipboard and read back as
# a terminal reads it (no CR may come with it), the files that "Save to
# file..." writes, and the running-instance marker, there while the program
# runs and gone after "Exit".
#
#   scripts/try-window-keys.sh
#
# The program is $RUNEWEAVE_BIN if set, else build/release/app/runeweave,
# which is built with the "release" preset when it is missing. It runs from
# a copy in a temporary folder, which is then its data folder, so no
# settings of the build or the user change. Needs xvfb, xauth, xdotool and
# xclip (scripts/debian-packages.txt). Prints each step; exits 1 at the
# first that fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${RUNEWEAVE_BIN:-"$root/build/release/app/runeweave"}

if [ "${1:-}" != --inside ]; then
  if [ ! -x "$bin" ]; then
    (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target runeweave)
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

printf 'SGk=' > "$work/in.txt"
QT_QPA_PLATFORM=xcb "$work/runeweave" > "$work/runeweave.log" 2>&1 &
app=$!
window=$(xdotool search --sync --name "KESTRIL - Runeweave" | head -1)
back_to_window
[ -e "$marker" ] || fail "no running-instance marker"
step "window up, marker in place"

# DECODE and Base64 are chosen at the start; Tab, Tab reaches the input box.
keys Tab Tab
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
