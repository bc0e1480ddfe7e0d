#!/usr/bin/env bash
# Installs what is missing, builds the program, and makes its Debian package in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh magstripe
(cd build && cpack -G DEB >/dev/null)
ls build/magstripe_*.deb
