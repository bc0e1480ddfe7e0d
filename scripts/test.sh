#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# Lower folders never include higher ones.
python3 scripts/check-layers.py
bash scripts/build.sh
# Every fuzz target under libFuzzer, briefly.
FUZZ_SECONDS="${FUZZ_SECONDS:-5}" bash scripts/fuzz.sh
ctest --test-dir build --output-on-failure -j2
