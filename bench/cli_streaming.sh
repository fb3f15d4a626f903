#!/usr/bin/env bash
# runeweave-cli in bounded memory: every scheme in both directions on inputs
# of 64 MiB and 2 GiB, read from a file and through a pipe (cat FILE | ...),
# with the result on standard output; wall time and the converter's peak
# resident memory (/usr/bin/time), beside coreutils base64 doing the same.
# The memory must not grow with the input (at most 64 MiB at any size, on
# any number of cores), and a pipe should cost no more than 10% over the
# file. The "cat" row shows what the pipe alone costs: its pipe column is
# about the least a converter reading through a pipe can take.
#
#   bench/cli_streaming.sh [path/to/runeweave-cli] [scheme ...]
#
# Environment:
#   SIZES     input sizes in MiB (default "64 2048")
#   RUNS      runs per command, the median is reported (default 3)
#   WORKDIR   where the inputs go (default /dev/shm when it has room for
#             the largest one, else $TMPDIR or /tmp); removed at the end
#   OUT       where each result goes (default /dev/null)
#
# A decoder's input is the encoding of a mixed-script text just long enough
# for the encoding to be of the size, so that every row reads about the
# same number of bytes. Memory is the peak of the converter alone (not of cat).

set -euo pipefail
export LC_ALL=C

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cli="$here/../build/release/cli/runeweave-cli"
if [[ $# -gt 0 && ( "$1" == */* || -x "$1" ) ]]; then cli="$1"; shift; fi
schemes=("$@")
[[ ${#schemes[@]} -eq 0 ]] && schemes=(base64 url url-path html qp binary ascii unicode simple-encryption)
read -r -a sizes <<< "${SIZES:-64 2048}"
runs="${RUNS:-3}"
out="${OUT:-/dev/null}"
[[ -x "$cli" ]] || { echo "runeweave-cli not found at $cli; build it or pass its path" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }

largest=0
for s in "${sizes[@]}"; do (( s > largest )) && largest=$s; done
if [[ -z "${WORKDIR:-}" ]]; then
  need_kib=$(( largest * 1024 * 4 ))
  if [[ -d /dev/shm ]] && (( $(df -Pk /dev/shm | awk 'NR == 2 { print $4 }') > need_kib )); then
    WORKDIR=/dev/shm
  else
    WORKDIR="${TMPDIR:-/tmp}"
  fi
fi
work="$(mktemp -d "$WORKDIR/runeweave-streaming.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# 8 MiB of mixed-script words, twelve to a line.
python3 - "$work/seed.txt" <<'EOF'
import random, sys
words = ["the", "quick", "brown", "fox", "café", "naïve", "Привет", "漢字", "😀", "42", "<b>", "100%", "a+b=c",
         "x.y", "Tom's"]
random.seed(1)
lines, n = [], 0
while n < 8 << 20:
    line = (" ".join(random.choice(words) for _ in range(12)) + "\n").encode()
    lines.append(line)
    n += len(line)
open(sys.argv[1], "wb").write(b"".join(lines))
EOF

# `seed` repeated to `bytes`, cut after its last whole line.
make_text() {  # seed, bytes, output
  python3 - "$@" <<'EOF'
import sys
seed, size, path = open(sys.argv[1], "rb").read(), int(sys.argv[2]), sys.argv[3]
with open(path, "wb") as f:
    left = size
    while left > len(seed):
        f.write(seed)
        left -= len(seed)
    f.write(seed[: seed.rfind(b"\n", 0, left) + 1])
EOF
}

# "<median seconds> <peak KiB of that run>" of one way of running.
measure() {  # mode (file|pipe), input, command...
  local mode="$1" input="$2"; shift 2
  local i start end results=()
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    if [[ "$mode" == file ]]; then
      /usr/bin/time -f "%M" -o "$work/time.txt" "$@" "$input" > "$out"
    else
      cat "$input" | /usr/bin/time -f "%M" -o "$work/time.txt" "$@" > "$out"
    fi
    end=$EPOCHREALTIME
    results+=("$(awk -v s="$start" -v e="$end" '{ m = $1 } END { printf "%.3f %s\n", e - s, m }' "$work/time.txt")")
  done
  printf '%s\n' "${results[@]}" | sort -n | awk -v r="$runs" 'NR == int((r + 1) / 2)'
}

echo "runeweave-cli: $cli; $(nproc) cores; median of $runs runs; files in $work; load: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
printf "%-30s %8s   %8s %8s   %8s %8s   %7s\n" "row" "in MiB" "file s" "MiB" "pipe s" "MiB" "pipe/file"
row() {  # label, input, command...
  local label="$1" input="$2"; shift 2
  local f p
  f="$(measure file "$input" "$@")"
  p="$(measure pipe "$input" "$@")"
  awk -v l="$label" -v b="$(stat -c %s "$input")" -v f="$f" -v p="$p" 'BEGIN {
    split(f, F, " "); split(p, P, " ")
    printf "%-30s %8.0f   %8.3f %8.1f   %8.3f %8.1f   %7.2f\n", l, b / 1048576, F[1], F[2] / 1024, P[1], P[2] / 1024, P[1] / F[1] }'
}

for size in "${sizes[@]}"; do
  bytes=$(( size * 1048576 ))
  text="$work/text.txt"
  make_text "$work/seed.txt" "$bytes" "$text"
  # What merely moving the bytes costs (see the header).
  row "cat, the pipe alone ($size M)" "$text" cat
  row "coreutils base64 -w0 ($size M)" "$text" base64 -w0
  "$cli" encode base64 "$text" > "$work/enc"
  row "coreutils base64 -d ($size M)" "$work/enc" base64 -d
  rm -f "$work/enc"
  for scheme in "${schemes[@]}"; do
    row "$scheme encode ($size M)" "$text" "$cli" encode "$scheme" -k 4242
    # The encoding of a text just long enough for it to be about `bytes`.
    "$cli" encode "$scheme" -k 4242 "$work/seed.txt" > "$work/seed.enc"
    make_text "$work/seed.txt" \
      "$(( bytes * $(stat -c %s "$work/seed.txt") / $(stat -c %s "$work/seed.enc") ))" "$work/plain.txt"
    "$cli" encode "$scheme" -k 4242 "$work/plain.txt" > "$work/enc"
    rm -f "$work/plain.txt" "$work/seed.enc"
    row "$scheme decode ($size M)" "$work/enc" "$cli" decode "$scheme" -k 4242
    rm -f "$work/enc"
  done
  rm -f "$text"
done
