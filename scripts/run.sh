#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts it in the current directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" magstripe
exec "$root/build/magstripe"
