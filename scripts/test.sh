#!/usr/bin/env bash
# Builds everything and runs every test: the whole suite once more under
# AddressSanitizer + UBSan, the tests that run threads under
# ThreadSanitizer, each fuzz target for a short while, and last the suite
# of the release build.
#
# Environment: RUNEWEAVE_FUZZ_SECONDS  seconds per fuzz target (default 10;
#              0 skips the fuzz runs, the corpus replays still run).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh release
bash scripts/sanitize.sh
bash scripts/tsan.sh
fuzz_seconds=${RUNEWEAVE_FUZZ_SECONDS:-10}
if [ "$fuzz_seconds" != 0 ]; then
  bash scripts/fuzz.sh "$fuzz_seconds"
fi
ctest --preset release -j "$(nproc)"
