#!/usr/bin/env bash
# Starts Runeweave on a virtual X display, opens "Help > Send Feedback...",
# marks "I like it!", types a short message and an address, and saves a PNG
# picture of the feedback window.
#
#   scripts/screenshot-feedback.sh [output.png]
#
# The output defaults to build/screenshots/feedback.png. The program is
# $RUNEWEAVE_BIN if set, else build/release/app/runeweave, which is built
# with the "release" preset when it is missing. Needs xvfb and xauth
# (scripts/debian-packages.txt). Nothing is sent.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
output=${1:-"$root/build/screenshots/feedback.png"}
bin=${RUNEWEAVE_BIN:-"$root/build/release/app/runeweave"}

if [ ! -x "$bin" ]; then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target runeweave)
fi
mkdir -p "$(dirname "$output")"
output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")
rm -f "$output"

# The update check is pointed at a port where nothing listens, so the
# picture shows the window alone.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
timeout 60 xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24 -dpi 96" \
  env QT_QPA_PLATFORM=xcb \
      XDG_CONFIG_HOME="$config" \
      RUNEWEAVE_WEB_HOST="127.0.0.1:9" \
      RUNEWEAVE_DEMO_FEEDBACK_SCREENSHOT="$output" \
      "$bin"

[ -s "$output" ] || { echo "no screenshot written" >&2; exit 1; }
echo "$output"
