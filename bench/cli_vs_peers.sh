#!/usr/bin/env bash
# runeweave-cli against the fastest common tool for each scheme, in both
# directions, on an ASCII text and a mixed-script UTF-8 text of 64 MiB:
# wall time and peak resident memory (/usr/bin/time -v) side by side.
#
#   bench/cli_vs_peers.sh [path/to/runeweave-cli] [scheme ...]
#
# Schemes are the CLI's aliases (base64 url url-path html qp binary ascii
# unicode simple-encryption); all of them without any. Environment:
#   RUNS      pairs of runs per row (default 5)
#   SIZE_MIB  size of the two texts (default 64)
#   OUTPUT    1 (default) adds a second table: each conversion written to
#             standard output against the same written with -o FILE
#   WORKDIR   where the files go (default: a new folder in /dev/shm when it
#             has room, so that the disk's speed stays out of the figures,
#             else in $TMPDIR or /tmp); it is removed at the end
#
# Every peer reads the same file as runeweave-cli, and the two run in turn
# (ours, the peer, ours, the peer, ...): each pair gives the ratio of the
# peer's time to ours, and a row shows the median of those ratios with
# their range, beside each side's median time and peak memory. "same"
# says whether the peer's output is byte for byte ours. The peers, each
# the fastest way its language has to do the job (a C loop inside the
# interpreter wherever there is one), writing to standard output:
#   base64 encode/decode  GNU coreutils base64 -w0 / base64 -d
#   url encode            Node.js encodeURIComponent (space as %20, not +)
#   url decode            Node.js: "+" replaced by a space, then
#                         decodeURIComponent
#   url-path encode/dec.  Node.js encodeURI / decodeURI
#   html encode           Python: four str.replace passes (& < > ")
#   html decode           Python html.unescape
#   qp encode/decode      Python binascii.b2a_qp / a2b_qp (C); its encoder
#                         breaks lines differently
#   binary encode         Python: the text's UTF-16 units (array 'H'), each
#                         looked up in a table of 65536 "01000001"-style
#                         strings, joined with spaces (map + str.join)
#   binary decode         Python: str.split, int(group, 2) over the groups
#                         by map into an array of units, read as UTF-16
#   ascii encode          Python: as binary encode, a table of decimal codes
#   ascii decode          Python: str.split, int() by map into an array of
#                         units, read as UTF-16
#   unicode encode        Python: as binary encode, a table of "\uXXXX"
#   unicode decode        Python json.loads of the text in quotes (C)
#   simple-encryption     no tool has the cipher: its hex step instead,
#                         basenc --base16 (encode) and Python bytes.fromhex
#                         (decode)
# A missing peer is installed with apt-get; nothing is put in the
# repository. Base64 is checked byte for byte against coreutils, and the
# schemes that round-trip exactly are checked to give the input back,
# before anything is timed.

set -euo pipefail
export LC_ALL=C  # "." in $EPOCHREALTIME and in awk's numbers

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cli="$here/../build/release/cli/runeweave-cli"
if [[ $# -gt 0 && ( "$1" == */* || -x "$1" ) ]]; then cli="$1"; shift; fi
schemes=("$@")
[[ ${#schemes[@]} -eq 0 ]] && schemes=(base64 url url-path html qp binary ascii unicode simple-encryption)
runs="${RUNS:-5}"
size_mib="${SIZE_MIB:-64}"
output_rows="${OUTPUT:-1}"

if [[ ! -x "$cli" ]]; then
  echo "runeweave-cli not found at $cli; build it or pass its path" >&2
  exit 2
fi
cli="$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")"

# ---- peers -----------------------------------------------------------------
apt_install() {
  local sudo_cmd=()
  [[ "$(id -u)" -ne 0 ]] && sudo_cmd=(sudo)
  echo "Installing $* with apt-get..." >&2
  "${sudo_cmd[@]}" apt-get install -y "$@" >&2
}
[[ -x /usr/bin/time ]] || apt_install time
command -v python3 > /dev/null || apt_install python3
command -v node > /dev/null || apt_install nodejs
command -v basenc > /dev/null || apt_install coreutils

# ---- files -----------------------------------------------------------------
if [[ -z "${WORKDIR:-}" ]]; then
  need_kib=$(( size_mib * 1024 * 40 ))
  if [[ -d /dev/shm ]] && (( $(df -Pk /dev/shm | awk 'NR == 2 { print $4 }') > need_kib )); then
    WORKDIR=/dev/shm
  else
    WORKDIR="${TMPDIR:-/tmp}"
  fi
fi
work="$(mktemp -d "$WORKDIR/runeweave-peers.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Words, twelve to a line; the file ends with a whole line.
make_text() {  # kind (ascii|mixed), MiB, output file
  python3 - "$1" "$2" "$3" <<'EOF'
import random, sys
kind, mib, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
words = {
    "ascii": ["the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "and", "runs",
              "away", "42", "(copy)", "a+b=c", "Tom's", "<b>", "100%", "x.y"],
    "mixed": ["café", "naïve", "über", "Привет", "мир", "漢字", "日本語", "😀", "🚀ok",
              "the", "fox", "Ångström", "Łódź"],
}[kind]
random.seed(1)
size = mib * 1024 * 1024
parts, n, line = [], 0, []
while True:
    line.append(random.choice(words))
    if len(line) == 12:
        piece = (" ".join(line) + "\n").encode()
        line = []
        if n + len(piece) > size:
            break
        parts.append(piece)
        n += len(piece)
open(path, "wb").write(b"".join(parts))
EOF
}

# The peers' own small programs: each reads the file named last and writes
# its result to standard output.
for f in encodeURIComponent encodeURI decodeURI; do
  cat > "$work/$f.js" <<EOF
const fs = require('fs');
fs.writeSync(1, $f(fs.readFileSync(process.argv[2], 'utf8')));
EOF
done
cat > "$work/url_form_dec.js" <<'EOF'
const fs = require('fs');
fs.writeSync(1, decodeURIComponent(fs.readFileSync(process.argv[2], 'utf8').replace(/\+/g, ' ')));
EOF
cat > "$work/peer.py" <<'EOF'
import binascii, html, json, sys
from array import array
from itertools import repeat

what, path = sys.argv[1], sys.argv[2]
out = sys.stdout.buffer


def units(text):
    return array("H", text.encode("utf-16-le", "surrogatepass"))


def text_of(codes):
    return codes.tobytes().decode("utf-16-le", "surrogatepass")


def joined(table, separator, text):
    return separator.join(map(table.__getitem__, units(text)))


if what == "qp_enc":
    out.write(binascii.b2a_qp(open(path, "rb").read()))
elif what == "qp_dec":
    out.write(binascii.a2b_qp(open(path, "rb").read()))
elif what == "hex_dec":
    out.write(bytes.fromhex(open(path, encoding="ascii").read()))
else:
    s = open(path, encoding="utf-8").read()
    if what == "html_enc":
        r = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
    elif what == "html_dec":
        r = html.unescape(s)
    elif what == "json_dec":
        r = json.loads('"' + s + '"')
    elif what == "binary_enc":
        r = joined([format(u, "08b") for u in range(65536)], " ", s)
    elif what == "binary_dec":
        r = text_of(array("H", map(int, s.split(" "), repeat(2))))
    elif what == "ascii_enc":
        r = joined([str(u) for u in range(65536)], " ", s)
    elif what == "ascii_dec":
        r = text_of(array("H", map(int, s.split(" "))))
    elif what == "unicode_enc":
        r = joined(["\\u%04X" % u for u in range(65536)], "", s)
    out.write(r.encode("utf-8", "surrogatepass"))
EOF

# ---- measuring -------------------------------------------------------------
# Runs a command once with its output to a file; prints "<seconds> <peak
# KiB>". The time is taken around the command to the microsecond
# (/usr/bin/time shows hundredths only), which adds the start of
# /usr/bin/time itself, well under a millisecond.
once() {  # output file, command...
  local out="$1"; shift
  local start end
  [[ -f "$out" ]] && rm -f "$out"  # never a device such as /dev/null
  start=$EPOCHREALTIME
  /usr/bin/time -v -o "$work/time.txt" "$@" > "$out"
  end=$EPOCHREALTIME
  awk -F': ' -v s="$start" -v e="$end" '/Maximum resident set size/ { m = $2 } END { printf "%.4f %s\n", e - s, m }' \
    "$work/time.txt"
}

# Runs a command $runs times; prints "<median seconds> <peak KiB of that
# run>".
measure() {  # output file, command...
  local i results=()
  for ((i = 0; i < runs; i++)); do results+=("$(once "$@")"); done
  printf '%s\n' "${results[@]}" | sort -n | awk -v r="$runs" 'NR == int((r + 1) / 2)'
}

# Ours and the peer in turn, $runs times each; prints "<our median s> <our
# KiB> <peer median s> <peer KiB> <median ratio> <least> <most>", the
# ratios being peer seconds over ours in each pair.
pair() {  # "our command" and "peer command" as the names of two arrays
  local -n ours_cmd="$1" peer_cmd="$2"
  local i a_run b_run pairs=()
  for ((i = 0; i < runs; i++)); do
    a_run="$(once "$work/rw.out" "${ours_cmd[@]}")"
    b_run="$(once "$work/peer.out" "${peer_cmd[@]}")"
    pairs+=("$a_run $b_run")
  done
  printf '%s\n' "${pairs[@]}" | awk -v r="$runs" '
    { t[NR] = $1; m[NR] = $2; pt[NR] = $3; pm[NR] = $4; q[NR] = $3 / ($1 > 0 ? $1 : 1e-6) }
    function median(a, n,   i, j, x, b) {
      for (i = 1; i <= n; i++) b[i] = a[i]
      for (i = 2; i <= n; i++) { x = b[i]; for (j = i - 1; j >= 1 && b[j] > x; j--) b[j + 1] = b[j]; b[j + 1] = x }
      return n % 2 ? b[(n + 1) / 2] : (b[n / 2] + b[n / 2 + 1]) / 2
    }
    END {
      lo = q[1]; hi = q[1]
      for (i = 1; i <= NR; i++) { if (q[i] < lo) lo = q[i]; if (q[i] > hi) hi = q[i] }
      printf "%.4f %d %.4f %d %.3f %.3f %.3f\n", median(t, NR), median(m, NR), median(pt, NR), median(pm, NR),
        median(q, NR), lo, hi }'
}

mib_of() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1048576 }'; }

printf "%-28s %7s %8s %7s  %-32s %8s %7s  %8s %-15s %4s\n" \
  "case" "in MiB" "rw s" "rw MiB" "peer" "peer s" "MiB" "peer/rw" "(least-most)" "same"

# One row: ours and the peer on the same input, in pairs.
row() {  # label, input, peer label, our command..., "--", peer command...
  local label="$1" input="$2" peer="$3"; shift 3
  local row_ours=() row_peer=() same
  while [[ "$1" != -- ]]; do row_ours+=("$1"); shift; done
  shift
  row_peer=("$@")
  read -r rt rm pt pm q lo hi <<< "$(pair row_ours row_peer)"
  same=no; cmp -s "$work/rw.out" "$work/peer.out" && same=yes
  awk -v l="$label" -v b="$(stat -c %s "$input")" -v rt="$rt" -v rm="$rm" -v p="$peer" -v pt="$pt" -v pm="$pm" \
      -v q="$q" -v lo="$lo" -v hi="$hi" -v same="$same" 'BEGIN {
    printf "%-28s %7.1f %8.3f %7.0f  %-32s %8.3f %7.0f  %7.2fx (%.2f-%.2f)%*s %4s\n",
      l, b / 1048576, rt, rm / 1024, p, pt, pm / 1024, q, lo, hi, 12 - length(sprintf("%.2f-%.2f", lo, hi)), "", same }'
}

echo "runeweave-cli: $cli" >&2
echo "files in $work; ${size_mib} MiB texts; $runs pairs of runs; load: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

for kind in ascii mixed; do
  text="$work/$kind.txt"
  make_text "$kind" "$size_mib" "$text"

  for scheme in "${schemes[@]}"; do
    enc="$work/$kind.$scheme.enc"
    "$cli" encode "$scheme" "$text" -k 4242 > "$enc"
    # Round trips where the scheme gives its input back exactly.
    case "$scheme" in
      base64|url|url-path|html|ascii|unicode)
        "$cli" decode "$scheme" "$enc" > "$work/back.txt"
        cmp -s "$work/back.txt" "$text" || { echo "$scheme $kind: decode(encode(x)) differs from x" >&2; exit 1; }
        ;;
    esac
    enc_rw=("$cli" encode "$scheme" -k 4242 "$text")
    dec_rw=("$cli" decode "$scheme" -k 4242 "$enc")
    case "$scheme" in
      base64)
        base64 -w0 "$text" > "$work/peer.out"
        cmp -s "$enc" "$work/peer.out" || { echo "base64 $kind: differs from coreutils" >&2; exit 1; }
        row "base64 encode $kind" "$text" "coreutils base64 -w0" "${enc_rw[@]}" -- base64 -w0 "$text"
        row "base64 decode $kind" "$enc" "coreutils base64 -d" "${dec_rw[@]}" -- base64 -d "$enc"
        ;;
      url)
        row "url encode $kind" "$text" "node encodeURIComponent" "${enc_rw[@]}" -- \
            node "$work/encodeURIComponent.js" "$text"
        row "url decode $kind" "$enc" "node + to space, decodeURIComp." "${dec_rw[@]}" -- \
            node "$work/url_form_dec.js" "$enc"
        ;;
      url-path)
        row "url-path encode $kind" "$text" "node encodeURI" "${enc_rw[@]}" -- node "$work/encodeURI.js" "$text"
        row "url-path decode $kind" "$enc" "node decodeURI" "${dec_rw[@]}" -- node "$work/decodeURI.js" "$enc"
        ;;
      html)
        row "html encode $kind" "$text" "python str.replace x4" "${enc_rw[@]}" -- \
            python3 "$work/peer.py" html_enc "$text"
        row "html decode $kind" "$enc" "python html.unescape" "${dec_rw[@]}" -- \
            python3 "$work/peer.py" html_dec "$enc"
        ;;
      qp)
        row "qp encode $kind" "$text" "python binascii.b2a_qp" "${enc_rw[@]}" -- \
            python3 "$work/peer.py" qp_enc "$text"
        row "qp decode $kind" "$enc" "python binascii.a2b_qp" "${dec_rw[@]}" -- \
            python3 "$work/peer.py" qp_dec "$enc"
        ;;
      binary|ascii|unicode)
        row "$scheme encode $kind" "$text" "python table join" "${enc_rw[@]}" -- \
            python3 "$work/peer.py" "${scheme}_enc" "$text"
        if [[ "$scheme" == unicode ]]; then
          row "$scheme decode $kind" "$enc" "python json.loads" "${dec_rw[@]}" -- \
              python3 "$work/peer.py" json_dec "$enc"
        else
          row "$scheme decode $kind" "$enc" "python split, map(int), array" "${dec_rw[@]}" -- \
              python3 "$work/peer.py" "${scheme}_dec" "$enc"
        fi
        ;;
      simple-encryption)
        row "simple-encryption enc $kind" "$text" "basenc --base16 (hex step)" "${enc_rw[@]}" -- \
            basenc --base16 -w0 "$text"
        row "simple-encryption dec $kind" "$enc" "python bytes.fromhex (hex step)" "${dec_rw[@]}" -- \
            python3 "$work/peer.py" hex_dec "$enc"
        ;;
      *)
        echo "unknown scheme $scheme" >&2; exit 2 ;;
    esac
    rm -f "$enc" "$work/rw.out" "$work/peer.out" "$work/back.txt"
  done
done

# ---- -o against standard output ---------------------------------------------
# The same conversions into an output file (-o): the result is streamed into
# a new file that replaces the target at the end, so time and memory should
# be those of standard output plus the flush.
[[ "$output_rows" == 1 ]] || exit 0
echo
printf "%-30s %7s %8s %8s %8s %6s   %8s %8s %8s %6s\n" \
  "case" "in MiB" "stdout s" "MB/s" "MiB" "x in" "-o s" "MB/s" "MiB" "x in"
orow() {  # label, input, "s KiB" to standard output, "s KiB" with -o
  read -r st sm <<< "$3"
  read -r ot om <<< "$4"
  awk -v l="$1" -v b="$(stat -c %s "$2")" -v st="$st" -v sm="$sm" -v ot="$ot" -v om="$om" 'BEGIN {
    printf "%-30s %7.1f %8.3f %8.0f %8.0f %6.1f   %8.3f %8.0f %8.0f %6.1f\n",
      l, b / 1048576, st, b / 1e6 / st, sm / 1024, sm * 1024 / b, ot, b / 1e6 / ot, om / 1024, om * 1024 / b }'
}
for kind in ascii mixed; do
  text="$work/$kind.txt"
  for scheme in "${schemes[@]}"; do
    enc="$work/$kind.$scheme.enc"
    "$cli" encode "$scheme" "$text" -k 4242 > "$enc"
    for direction in encode decode; do
      input="$text"; [[ "$direction" == decode ]] && input="$enc"
      orow "$scheme $direction $kind" "$input" \
        "$(measure "$work/rw.out" "$cli" "$direction" "$scheme" "$input" -k 4242)" \
        "$(measure /dev/null "$cli" "$direction" "$scheme" "$input" -k 4242 -o "$work/rw.o.out")"
      rm -f "$work/rw.out" "$work/rw.o.out"
    done
    rm -f "$enc"
  done
done
