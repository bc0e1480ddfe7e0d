#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*_fuzz.cpp) with clang, libFuzzer and
# AddressSanitizer into build-fuzz/ and runs each for FUZZ_SECONDS seconds
# (300 by default: the long run; the test command runs each for 5). Each
# target compiles only the sources it tests.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-300}"
targets=()
for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done

probe='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
if ! command -v clang++ >/dev/null 2>&1 ||
   ! echo "$probe" | clang++ -x c++ -fsanitize=fuzzer,address - -o /dev/null >/dev/null 2>&1; then
  echo "fuzz: clang++ with libFuzzer not available, fuzzing skipped"
  exit 0
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMAGSTRIPE_FUZZ=ON -DMAGSTRIPE_TESTS=OFF -DMAGSTRIPE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]}"

# Each target starts from its seeds in fuzz/corpus/ (well-formed inputs of
# each kind, and the shapes that once broke the program); what the run
# finds new goes to build-fuzz/corpus/, kept between runs.
corpus=build-fuzz/corpus
for target in "${targets[@]}"; do mkdir -p "$corpus/$target"; done

for target in "${targets[@]}"; do
  echo "fuzz: $target for ${seconds}s"
  log="build-fuzz/$target.log"
  if ! "./build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=1024 \
       -artifact_prefix=build-fuzz/ "$corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    cat "$log"
    echo "fuzz: $target found a failure; the input is in build-fuzz/"
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$log"
done
