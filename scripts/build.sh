#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/: the given
# targets, or everything (the program, the tests and the benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh all
launcher=()
# A compiler cache, where the machine has one, makes rebuilds in other folders cheap.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DMAGSTRIPE_TESTS=ON -DMAGSTRIPE_BENCH=ON "${launcher[@]}" >/dev/null
cmake --build build ${1:+--target "$@"}
