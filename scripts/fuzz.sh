#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer, AddressSanitizer and UBSan (the
# "fuzz" preset) and runs each one for a while, starting from a copy of its
# seed corpus in fuzz/corpus/<target>/ (the checked-in corpus is never
# written to). Fails if any target crashes or finds a broken property; the
# input that did it is kept in <build>/crashes/<target>/.
#
# Usage: scripts/fuzz.sh [seconds-per-target] [target...]
#   seconds-per-target  default 20
#   target              default every target in fuzz/corpus/
# Environment: RUNEWEAVE_FUZZ_BUILD_DIR (default build/fuzz).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-20}
[ $# -gt 0 ] && shift
build=${RUNEWEAVE_FUZZ_BUILD_DIR:-$root/build/fuzz}
case $build in /*) ;; *) build=$root/$build ;; esac

cd "$root"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzz_targets -j "$(nproc)"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

failed=()
for target in "${targets[@]}"; do
  work=$build/corpus-work/$target
  crashes=$build/crashes/$target
  log=$build/fuzz-logs/$target.log
  rm -rf "$work"
  mkdir -p "$work" "$crashes" "$(dirname "$log")"
  cp -R "fuzz/corpus/$target/." "$work/"
  dict=()
  [ -f "fuzz/dict/$target.dict" ] && dict=(-dict="fuzz/dict/$target.dict")
  # A unit that takes over ten seconds counts as a fault too (a quadratic
  # walk over a 64 KiB input, say).
  if "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
      -timeout=10 -print_final_stats=1 -artifact_prefix="$crashes/" "${dict[@]}" "$work" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
    echo "fuzz: $target: ${runs:-?} runs, $cov, corpus $(find "$work" -type f | wc -l) inputs"
  else
    echo "fuzz: $target FAILED; log $log, input in $crashes/" >&2
    pattern='fuzz property violated|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error'
    if grep -q -E "$pattern" "$log"; then
      { grep -E -A 12 "$pattern" "$log" | head -n 40 >&2; } || true
    else
      tail -n 40 "$log" >&2
    fi
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: faults in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a fault"
