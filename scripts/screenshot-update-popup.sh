#!/usr/bin/env bash
# Starts a local HTTPS test server that publishes version 9.9, starts
# Runeweave on a virtual X display pointed at it (RUNEWEAVE_WEB_HOST,
# RUNEWEAVE_CA_FILE) as a new user (an empty configuration folder), and saves
# a PNG picture of the screen once the update popup shows at its top-right
# corner; then again under a dark palette, as <output>-dark.png.
#
#   scripts/screenshot-update-popup.sh [output.png]
#
# The output defaults to build/screenshots/update-popup.png. The program is
# $RUNEWEAVE_DEMO_BIN if set, else build/release/tests/tools/runeweave_demo
# (the window with the hidden options of tests/tools/demo_hooks.h), built
# with the "release" preset when it is missing. Needs xvfb, xauth, python3
# and openssl (scripts/debian-packages.txt).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window-common.sh"
picture_output update-popup.png "${1:-}"

work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

bash "$root/tests/net/make_test_certs.sh" "$work/certs"
cat > "$work/plan.json" <<'PLAN'
{
  "/php/check2.php": {"mode": "answer", "content_type": "text/plain; charset=utf-8",
    "body": "<version>9.9</version>\r\n<url>https://127.0.0.1/download/</url>\r\n\r\n<result>1</result>\r\n"},
  "/php/feedback.php": {"mode": "answer", "body": "OK"}
}
PLAN
python3 "$root/tests/net/form_server.py" --plan "$work/plan.json" --log "$work/requests.jsonl" \
  --cert "$work/certs/server.pem" --key "$work/certs/server.key" > "$work/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(awk '{print $2}' "$work/port")
[ -n "$port" ] || { echo "the test server did not start" >&2; exit 1; }

dark="${output%.png}-dark.png"
rm -f "$dark"
for palette in light dark; do
  picture=$output
  [ "$palette" = dark ] && picture=$dark
  rm -rf "$work/config"
  mkdir -p "$work/config"
  on_xvfb 60 XDG_CONFIG_HOME="$work/config" \
        RUNEWEAVE_WEB_HOST="127.0.0.1:$port" \
        RUNEWEAVE_CA_FILE="$work/certs/ca.pem" \
        RUNEWEAVE_DEMO_POPUP_SCREENSHOT="$picture" \
        RUNEWEAVE_DEMO_PALETTE="$palette" \
        "$demo"
  [ -s "$picture" ] || { echo "no screenshot written: $picture" >&2; exit 1; }
done

echo "requests received: $(wc -l < "$work/requests.jsonl")"
echo "$output"
echo "$dark"
