#!/usr/bin/env bash
# Runs a widget test program as a screen reader would see it: on a virtual X
# display (Qt's xcb platform) with a session bus of its own and the
# accessibility bus started on it, so that Qt reports every accessibility
# event instead of dropping them for want of a listener.
#
#   tests/support/with_screen_reader_bus.sh PROGRAM [ARGUMENTS...]
#
# Needs xvfb, xauth, dbus-daemon and at-spi2-core
# (scripts/debian-packages.txt).
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  exec timeout 120 dbus-run-session -- "$0" --inside "$@"
fi
shift
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
trap 'kill "$launcher" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24" \
  env QT_QPA_PLATFORM=xcb "$@"
