#!/usr/bin/env bash
# Installs what the program needs, builds it, and starts it in the current directory
# (the full-screen analyzer, or the subcommand given).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh" program
# The tests and benchmarks are left out here: their libraries need not be installed.
cmake -S "$root" -B "$root/build" -G Ninja -DMAGSTRIPE_TESTS=OFF -DMAGSTRIPE_BENCH=OFF >/dev/null
cmake --build "$root/build" --target magstripe
exec "$root/build/magstripe" "$@"
