# Sourced by the scripts that run the window on a virtual X display. Sets
# $root, $bin (the program: $RUNEWEAVE_BIN if set, else
# build/release/app/runeweave) and $demo (the same window with the hidden
# options of tests/tools/demo_hooks.h, which the program itself does not
# answer: $RUNEWEAVE_DEMO_BIN if set, else
# build/release/tests/tools/runeweave_demo), each built with the "release"
# preset when it is missing, and gives:
#
#   picture_output DEFAULT [PATH]  sets $output to PATH (or DEFAULT under
#                                  build/screenshots/), absolute, its folder
#                                  made and an old picture removed
#   keep_to_itself                 a run that touches nothing of the user's
#                                  and sends nothing: an empty configuration
#                                  folder of its own (removed on exit) and,
#                                  unless the caller set one, the update
#                                  check pointed at a port where nothing
#                                  listens
#   on_xvfb SECONDS COMMAND...     runs COMMAND on a new virtual display of
#                                  1280 x 800 at 96 dpi, with Qt's xcb
#                                  platform, ended after SECONDS (a guard
#                                  against a program that hangs)
#   "${window_manager[@]}"         put before on_xvfb's COMMAND (and its
#                                  VAR=value settings), starts a window
#                                  manager on the display first, so that
#                                  windows have frames and captions
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${RUNEWEAVE_BIN:-"$root/build/release/app/runeweave"}
demo=${RUNEWEAVE_DEMO_BIN:-"$root/build/release/tests/tools/runeweave_demo"}

for program in "$bin" "$demo"; do
  if [ ! -x "$program" ]; then
    (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target runeweave runeweave_demo)
    break
  fi
done

picture_output() {
  output=${2:-"$root/build/screenshots/$1"}
  mkdir -p "$(dirname "$output")"
  output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")
  rm -f "$output"
}

keep_to_itself() {
  window_config=$(mktemp -d)
  trap 'rm -rf "$window_config"' EXIT
  export XDG_CONFIG_HOME="$window_config"
  export RUNEWEAVE_WEB_HOST=${RUNEWEAVE_WEB_HOST:-127.0.0.1:9}
}

on_xvfb() {
  local seconds=$1
  shift
  timeout "$seconds" xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24 -dpi 96" env QT_QPA_PLATFORM=xcb "$@"
}

# A command prefix for on_xvfb, as in  on_xvfb 60 "${window_manager[@]}" VAR=x "$demo"
window_manager=(bash -c 'openbox >/dev/null 2>&1 & sleep 0.5; exec env "$@"' window-manager)
