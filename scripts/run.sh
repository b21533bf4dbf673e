#!/usr/bin/env bash
# Builds Vestara and starts it from build/, making an empty database there on the first start.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh vestara vestara-initdb
cd build
[ -e vestara.mdb ] || ./vestara-initdb vestara.mdb
exec ./vestara "$@"
