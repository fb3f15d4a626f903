#!/usr/bin/env bash
# runeweave-cli against the fastest common tool for each scheme, in both
# directions, on an ASCII text and a mixed-script UTF-8 text of 64 MiB:
# wall time and peak resident memory (/usr/bin/time -v) side by side.
#
#   bench/cli_vs_peers.sh [path/to/runeweave-cli] [scheme ...]
#
# Schemes are the CLI's aliases (base64 url url-path html qp binary ascii
# unicode simple-encryption); all of them without any. Environment:
#   RUNS      runs per command, the median is reported (default 5)
#   SIZE_MIB  size of the two texts (default 64)
#   OUTPUT    1 (default) adds a second table: each conversion written to
#             standard output against the same written with -o FILE
#   WORKDIR   where the files go (default: a new folder in /dev/shm when it
#             has room, so that the disk's speed stays out of the figures,
#             else in $TMPDIR or /tmp); it is removed at the end
#
# The peers (GNU coreutils base64 and basenc, Python 3, Node.js) are used
# from the machine; a missing one is installed with apt-get, and nothing is
# put in the repository. Where a peer is an interpreted idiom too slow for
# 64 MiB it gets a smaller file, as marked; every figure is MB/s of input,
# so the speed-up compares like with like:
#   speed-up = (peer seconds per MB) / (runeweave-cli seconds per MB)
# Base64 is checked byte for byte against coreutils, and the schemes that
# round-trip exactly are checked to give the input back, before anything is
# timed.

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

# The peers' own small programs: each reads the file named first and writes
# its result to standard output.
cat > "$work/html_enc.js" <<'EOF'
const fs = require('fs');
const map = {'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'};
const s = fs.readFileSync(process.argv[2], 'utf8');
fs.writeSync(1, s.replace(/[&<>"]/g, c => map[c]));
EOF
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
what, path = sys.argv[1], sys.argv[2]
out = sys.stdout.buffer
if what == "html_dec":
    out.write(html.unescape(open(path, encoding="utf-8").read()).encode())
elif what == "qp_enc":
    out.write(binascii.b2a_qp(open(path, "rb").read()))
elif what == "qp_dec":
    out.write(binascii.a2b_qp(open(path, "rb").read()))
elif what == "json_dec":
    out.write(json.loads('"' + open(path, encoding="utf-8").read() + '"').encode("utf-8", "surrogatepass"))
elif what == "hex_dec":
    out.write(bytes.fromhex(open(path, encoding="ascii").read()))
else:
    s = open(path, encoding="utf-8").read()
    if what == "binary_enc":
        r = " ".join(format(ord(c), "08b") for c in s)
    elif what == "binary_dec":
        r = "".join(chr(int(g[:8], 2)) for g in s.split(" "))
    elif what == "ascii_enc":
        r = " ".join(str(ord(c)) for c in s)
    elif what == "ascii_dec":
        r = "".join(chr(int(x)) for x in s.split(" "))
    elif what == "unicode_enc":
        r = "".join("\\u%04X" % ord(c) for c in s)
    out.write(r.encode("utf-8", "surrogatepass"))
EOF

# ---- measuring -------------------------------------------------------------
# Runs a command $runs times with its output to a file; prints
# "<median seconds> <peak KiB of that run>". The time is taken around the
# command to the microsecond (/usr/bin/time shows hundredths only), which
# adds the start of /usr/bin/time itself, well under a millisecond.
measure() {  # output file, command...
  local out="$1"; shift
  local i start end results=()
  for ((i = 0; i < runs; i++)); do
    [[ -f "$out" ]] && rm -f "$out"  # never a device such as /dev/null
    start=$EPOCHREALTIME
    /usr/bin/time -v -o "$work/time.txt" "$@" > "$out"
    end=$EPOCHREALTIME
    results+=("$(awk -F': ' -v s="$start" -v e="$end" '
      /Maximum resident set size/ { m = $2 }
      END { printf "%.4f %s\n", e - s, m }' "$work/time.txt")")
  done
  printf '%s\n' "${results[@]}" | sort -n | awk -v r="$runs" 'NR == int((r + 1) / 2)'
}

mib_of() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1048576 }'; }

printf "%-30s %7s %8s %8s %8s %6s  %-30s %7s %8s %8s %8s  %7s\n" \
  "case" "in MiB" "rw s" "rw MB/s" "rw MiB" "x in" "peer" "in MiB" "peer s" "MB/s" "MiB" "speedup"

row() {  # label, rw input, rw "s KiB", peer name, peer input, peer "s KiB"
  local label="$1" rin="$2" peer="$4" pin="$5"
  read -r rt rm <<< "$3"
  read -r pt pm <<< "$6"
  awk -v l="$label" -v rb="$(stat -c %s "$rin")" -v rt="$rt" -v rm="$rm" -v p="$peer" \
      -v pb="$(stat -c %s "$pin")" -v pt="$pt" -v pm="$pm" 'BEGIN {
    rt = (rt > 0.0005) ? rt : 0.0005; pt = (pt > 0.0005) ? pt : 0.0005
    rmbs = rb / 1e6 / rt; pmbs = pb / 1e6 / pt
    printf "%-30s %7.1f %8.3f %8.0f %8.0f %6.1f  %-30s %7.1f %8.3f %8.0f %8.0f  %6.2fx\n",
      l, rb / 1048576, rt, rmbs, rm / 1024, rm * 1024 / rb, p, pb / 1048576, pt, pmbs, pm / 1024, rmbs / pmbs }'
}

echo "runeweave-cli: $cli" >&2
echo "files in $work; ${size_mib} MiB texts; median of $runs runs; load: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

for kind in ascii mixed; do
  text="$work/$kind.txt"
  make_text "$kind" "$size_mib" "$text"
  small="$work/$kind.4m.txt"; make_text "$kind" 4 "$small"
  tiny="$work/$kind.1m.txt"; make_text "$kind" 1 "$tiny"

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
    case "$scheme" in
      base64)
        base64 -w0 "$text" > "$work/peer.out"
        cmp -s "$enc" "$work/peer.out" || { echo "base64 $kind: differs from coreutils" >&2; exit 1; }
        row "base64 encode $kind" "$text" "$(measure "$work/rw.out" "$cli" encode base64 "$text")" \
            "coreutils base64 -w0" "$text" "$(measure "$work/peer.out" base64 -w0 "$text")"
        row "base64 decode $kind" "$enc" "$(measure "$work/rw.out" "$cli" decode base64 "$enc")" \
            "coreutils base64 -d" "$enc" "$(measure "$work/peer.out" base64 -d "$enc")"
        ;;
      url)
        row "url encode $kind" "$text" "$(measure "$work/rw.out" "$cli" encode url "$text")" \
            "node encodeURIComponent" "$text" "$(measure "$work/peer.out" node "$work/encodeURIComponent.js" "$text")"
        "$cli" encode url "$tiny" > "$work/tiny.enc"
        row "url decode $kind" "$enc" "$(measure "$work/rw.out" "$cli" decode url "$enc")" \
            "node decodeURIComponent (1M)" "$work/tiny.enc" \
            "$(measure "$work/peer.out" node "$work/url_form_dec.js" "$work/tiny.enc")"
        ;;
      url-path)
        row "url-path encode $kind" "$text" "$(measure "$work/rw.out" "$cli" encode url-path "$text")" \
            "node encodeURI" "$text" "$(measure "$work/peer.out" node "$work/encodeURI.js" "$text")"
        row "url-path decode $kind" "$enc" "$(measure "$work/rw.out" "$cli" decode url-path "$enc")" \
            "node decodeURI" "$enc" "$(measure "$work/peer.out" node "$work/decodeURI.js" "$enc")"
        ;;
      html)
        row "html encode $kind" "$text" "$(measure "$work/rw.out" "$cli" encode html "$text")" \
            "node regex replace" "$text" "$(measure "$work/peer.out" node "$work/html_enc.js" "$text")"
        row "html decode $kind" "$enc" "$(measure "$work/rw.out" "$cli" decode html "$enc")" \
            "python html.unescape" "$enc" "$(measure "$work/peer.out" python3 "$work/peer.py" html_dec "$enc")"
        ;;
      qp)
        row "qp encode $kind" "$text" "$(measure "$work/rw.out" "$cli" encode qp "$text")" \
            "python binascii.b2a_qp" "$text" "$(measure "$work/peer.out" python3 "$work/peer.py" qp_enc "$text")"
        row "qp decode $kind" "$enc" "$(measure "$work/rw.out" "$cli" decode qp "$enc")" \
            "python binascii.a2b_qp" "$enc" "$(measure "$work/peer.out" python3 "$work/peer.py" qp_dec "$enc")"
        ;;
      binary|ascii|unicode)
        "$cli" encode "$scheme" "$small" > "$work/small.enc"
        row "$scheme encode $kind" "$text" "$(measure "$work/rw.out" "$cli" encode "$scheme" "$text")" \
            "python ${scheme}_enc idiom (4M)" "$small" \
            "$(measure "$work/peer.out" python3 "$work/peer.py" "${scheme}_enc" "$small")"
        if [[ "$scheme" == unicode ]]; then
          row "$scheme decode $kind" "$enc" "$(measure "$work/rw.out" "$cli" decode "$scheme" "$enc")" \
              "python json.loads" "$enc" "$(measure "$work/peer.out" python3 "$work/peer.py" json_dec "$enc")"
        else
          row "$scheme decode $kind" "$enc" "$(measure "$work/rw.out" "$cli" decode "$scheme" "$enc")" \
              "python ${scheme}_dec idiom (4M)" "$work/small.enc" \
              "$(measure "$work/peer.out" python3 "$work/peer.py" "${scheme}_dec" "$work/small.enc")"
        fi
        ;;
      simple-encryption)
        row "simple-encryption enc $kind" "$text" \
            "$(measure "$work/rw.out" "$cli" encode simple-encryption -k 4242 "$text")" \
            "basenc --base16 (hex step)" "$text" "$(measure "$work/peer.out" basenc --base16 -w0 "$text")"
        row "simple-encryption dec $kind" "$enc" \
            "$(measure "$work/rw.out" "$cli" decode simple-encryption -k 4242 "$enc")" \
            "python bytes.fromhex" "$enc" "$(measure "$work/peer.out" python3 "$work/peer.py" hex_dec "$enc")"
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
