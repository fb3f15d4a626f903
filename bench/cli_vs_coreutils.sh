#!/usr/bin/env bash
# runeweave-cli against GNU coreutils base64 on the same 64 MiB text files:
# time and peak memory of "encode base64" beside "base64 -w0" and of
# "decode base64" beside "base64 -d", for an ASCII text and a mixed-script
# UTF-8 text. The outputs are compared byte for byte before anything is timed.
#
#   bench/cli_vs_coreutils.sh [path/to/runeweave-cli]
#
# Without an argument the CLI of build/release is used. The test files are
# made in a temporary folder outside the repository and removed at the end.
# Each command runs $RUNS times (default 3); the fastest run is reported,
# with the peak resident memory of that run.

set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cli="${1:-$here/../build/release/cli/runeweave-cli}"
runs="${RUNS:-3}"
size=$((64 * 1024 * 1024))

if [[ ! -x "$cli" ]]; then
  echo "runeweave-cli not found at $cli; build it or pass its path" >&2
  exit 2
fi
cli="$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")"

if [[ ! -x /usr/bin/time ]]; then
  echo "Installing Debian's time package for /usr/bin/time..." >&2
  sudo_cmd=()
  [[ "$(id -u)" -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y time >&2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/runeweave-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Whole lines only, so the UTF-8 file never ends inside a character.
make_text() {  # line, output file
  local line="$1" out="$2"
  local bytes_per_line=$(( $(printf '%s\n' "$line" | wc -c) ))
  { yes "$line" || true; } | head -n $(( size / bytes_per_line )) > "$out"
}
make_text 'The quick brown fox jumps over the lazy dog; 0123456789 ASCII only.' "$work/ascii.txt"
make_text 'Grüße aus Köln – Привет, мир – Γειά σου – 你好，世界 – مرحبا – 😀🎉 ok' "$work/mixed.txt"

# Runs a command $runs times; prints "<seconds> <peak KiB>" of the fastest run.
measure() {  # output file, command...
  local out="$1"; shift
  local best_time="" best_mem="" i
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -v -o "$work/time.txt" "$@" > "$out"
    local t mem
    # "Elapsed (wall clock) time (h:mm:ss or m:ss): 0:01.23"
    t=$(awk -F': ' '/Elapsed \(wall clock\)/ {
          n = split($2, p, ":"); s = 0; for (k = 1; k <= n; k++) s = s * 60 + p[k]; print s }' "$work/time.txt")
    mem=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
    if [[ -z "$best_time" ]] || awk -v a="$t" -v b="$best_time" 'BEGIN { exit !(a < b) }'; then
      best_time="$t"; best_mem="$mem"
    fi
  done
  echo "$best_time $best_mem"
}

row() {  # label, runeweave "t mem", coreutils "t mem"
  local label="$1"
  read -r rt rm <<< "$2"
  read -r ct cm <<< "$3"
  awk -v l="$label" -v rt="$rt" -v rm="$rm" -v ct="$ct" -v cm="$cm" 'BEGIN {
    ratio = (ct > 0) ? rt / ct : 0
    printf "%-22s %9.2f %9.2f %7.1fx %10.1f %10.1f %7.1fx\n", l, rt, ct, ratio,
           rm / 1024, cm / 1024, (cm > 0) ? rm / cm : 0 }'
}

echo "runeweave-cli: $cli"
echo "input: $(( size / 1024 / 1024 )) MiB per file, fastest of $runs runs"
printf "%-22s %9s %9s %8s %10s %10s %8s\n" "case" "rw s" "gnu s" "time" "rw MiB" "gnu MiB" "memory"

for kind in ascii mixed; do
  in="$work/$kind.txt"
  # Correctness first: the same bytes as coreutils, both ways.
  "$cli" encode base64 "$in" > "$work/rw.b64"
  base64 -w0 "$in" > "$work/gnu.b64"
  cmp -s "$work/rw.b64" "$work/gnu.b64" || { echo "encode $kind: outputs differ" >&2; exit 1; }
  "$cli" decode base64 "$work/gnu.b64" > "$work/rw.txt"
  cmp -s "$work/rw.txt" "$in" || { echo "decode $kind: output differs from the input" >&2; exit 1; }

  rw=$(measure "$work/rw.b64" "$cli" encode base64 "$in")
  gnu=$(measure "$work/gnu.b64" base64 -w0 "$in")
  row "encode base64 $kind" "$rw" "$gnu"

  rw=$(measure "$work/rw.txt" "$cli" decode base64 "$work/gnu.b64")
  gnu=$(measure "$work/gnu.txt" base64 -d "$work/gnu.b64")
  row "decode base64 $kind" "$rw" "$gnu"
done
