#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/: the given
# targets, or everything (the program, the tests and the benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh all
cmake -S . -B build -G Ninja -DMAGSTRIPE_TESTS=ON -DMAGSTRIPE_BENCH=ON >/dev/null
cmake --build build ${1:+--target "$@"}
