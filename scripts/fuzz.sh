#!/usr/bin/env bash
# Builds the file-loader fuzz targets with clang (libFuzzer and AddressSanitizer)
# into build-fuzz/ and runs each for FUZZ_SECONDS seconds (20 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-20}"
targets=(record_loader_fuzz settings_loader_fuzz)

probe='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
if ! command -v clang++ >/dev/null 2>&1 ||
   ! echo "$probe" | clang++ -x c++ -fsanitize=fuzzer,address - -o /dev/null >/dev/null 2>&1; then
  echo "fuzz: clang++ with libFuzzer not available, fuzzing skipped"
  exit 0
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMAGSTRIPE_FUZZ=ON -DMAGSTRIPE_TESTS=OFF -DMAGSTRIPE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]}"

# Seeds: a freshly initialised record and the default settings.
mkdir -p build-fuzz/corpus/record_loader_fuzz build-fuzz/corpus/settings_loader_fuzz
{ head -c 1024 /dev/zero; printf '\xfa\x00\x00\x00\x00\x00\x05\x00\x00'; head -c 80 /dev/zero; } \
  >build-fuzz/corpus/record_loader_fuzz/fresh-record
{ printf '\x14\x00\xf6\xff\xfb\xff\x78\x03\x79\x03\x07Default'; head -c 73 /dev/zero; } \
  >build-fuzz/corpus/settings_loader_fuzz/defaults

for target in "${targets[@]}"; do
  echo "fuzz: $target for ${seconds}s"
  log="build-fuzz/$target.log"
  if ! "./build-fuzz/$target" -max_total_time="$seconds" -max_len=2048 -artifact_prefix=build-fuzz/ \
       "build-fuzz/corpus/$target" >"$log" 2>&1; then
    cat "$log"
    echo "fuzz: $target found a failure; the input is in build-fuzz/"
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$log"
done
