#!/usr/bin/env bash
# Types into the real window under Xvfb and says how long it took until
# every key was handled: 10 MiB of prose in the input box, "Binary" ENCODE,
# 30 keys typed 12 ms apart (xdotool), from the first key to the output
# showing the result of the last.
#
#   scripts/check-typing.sh [scheme] [units] [keys]
#
# The window is $RUNEWEAVE_DEMO_BIN if set, else
# build/release/tests/tools/runeweave_demo (the program with the hidden
# options of tests/tools/demo_hooks.h).
# Needs xvfb, xauth and xdotool (scripts/debian-packages.txt).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
scheme=${1:-Binary}
units=${2:-10485760}
keys=${3:-30}
bin=${RUNEWEAVE_DEMO_BIN:-"$root/build/release/tests/tools/runeweave_demo"}
[ -x "$bin" ] || { echo "no program at $bin; build it first" >&2; exit 2; }

export bin scheme units keys
# The update check goes to a closed port on this machine, never outside.
export RUNEWEAVE_WEB_HOST=${RUNEWEAVE_WEB_HOST:-127.0.0.1:9}
timeout 300 xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24 -dpi 96" bash -c '
  set -euo pipefail
  log=$(mktemp)
  trap "rm -f \"$log\"" EXIT
  data=$(mktemp -d)
  env QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$data" RUNEWEAVE_DEMO_TYPING="$scheme|$units|$keys" "$bin" > "$log" 2>&1 &
  pid=$!
  for _ in $(seq 1 600); do grep -q "^ready" "$log" && break; sleep 0.1; done
  grep -q "^ready" "$log" || { cat "$log" >&2; kill $pid; exit 1; }
  window=$(xdotool search --sync --onlyvisible --name "KESTRIL - Runeweave" | head -n 1)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool type --delay 12 "$(printf "x%.0s" $(seq 1 "$keys"))"
  wait $pid
  grep "^handled" "$log"
  rm -rf "$data"
'
