#!/usr/bin/env bash
# runeweave-cli against GNU coreutils base64 on the same 64 MiB text files:
# the Base64 rows of bench/cli_vs_peers.sh, which also checks the outputs
# against coreutils byte for byte before timing.
#
#   bench/cli_vs_coreutils.sh [path/to/runeweave-cli]
#
# RUNS, SIZE_MIB and WORKDIR work as for bench/cli_vs_peers.sh.

set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec "$here/cli_vs_peers.sh" "$@" base64
