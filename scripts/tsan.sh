#!/usr/bin/env bash
# Builds the tests that run threads with ThreadSanitizer (the "tsan" preset:
# the engine's parallel and stream tests, the command line's side-by-side
# tests, the window's background conversion, file load, update check and
# scheme detection)
# and runs them. Only those targets are built, so that the check stays
# short.
#
# Usage: scripts/tsan.sh
# The test preset sets TSAN_OPTIONS: ignore_noninstrumented_modules=1
# (Qt's own locks and atomics are invisible to the runtime, whose reports
# on them would be false), die_after_fork=0 (the tests start their servers
# with posix_spawn, which execs at once; the runtime counts it as a fork of
# a process with threads) and halt_on_error=1 (the first race fails its
# test).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$(nproc)"
ctest --preset tsan -j "$(nproc)"
