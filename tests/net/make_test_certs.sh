#!/usr/bin/env bash
# Writes the certificates of the network tests into folder $1:
#   ca.pem                 the test CA, which the client is told to trust
#   server.pem, server.key for "localhost" and 127.0.0.1, signed by that CA
#   wronghost.pem/.key     signed by the same CA, for another host name
#   rogue.pem, rogue.key   for "localhost" and 127.0.0.1, self-signed (no CA
#                          the client trusts)
# EC keys keep it fast; everything is valid for two days.
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
ossl() { openssl "$@" 2>/dev/null; }

ossl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
  -subj "/CN=Runeweave Test CA" -keyout ca.key -out ca.pem \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"

issue() {  # name subject-alt-names
  ossl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=$1" \
    -keyout "$1.key" -out "$1.csr"
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$2" > "$1.ext"
  ossl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile "$1.ext" -out "$1.pem"
}
issue server "DNS:localhost,IP:127.0.0.1"
issue wronghost "DNS:wrong.example"

ossl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
  -subj "/CN=localhost" -keyout rogue.key -out rogue.pem \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1"
