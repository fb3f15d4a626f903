#!/usr/bin/env bash
# Builds everything and starts the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh" release
app="$root/build/release/app/runeweave"
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
echo "Built the engine, the command-line converter and the tests in build/release:"
echo "  build/release/cli/runeweave-cli --help"
echo "The window is not part of this build yet."
