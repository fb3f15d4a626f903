#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UBSan (the "asan" preset) and
# runs them all, the fuzz targets' corpus replays included. Any memory error,
# leak or undefined behaviour fails its test.
#
# Usage: scripts/sanitize.sh
# Environment:
#   RUNEWEAVE_ASAN_BUILD_DIR  build folder (default build/asan)
#   RUNEWEAVE_ASAN_GUI        OFF to leave the window and its tests out
#                             (default ON; Qt's own libraries are not
#                             instrumented, the project's code around them is)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${RUNEWEAVE_ASAN_BUILD_DIR:-$root/build/asan}
case $build in /*) ;; *) build=$root/$build ;; esac
gui=${RUNEWEAVE_ASAN_GUI:-ON}

cd "$root"
cmake --preset asan -B "$build" -DRUNEWEAVE_BUILD_GUI="$gui" >/dev/null
cmake --build "$build" -j "$(nproc)"

# Stop at the first report, with a stack for UBSan's too.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"
