#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*_fuzz.cpp) with clang, libFuzzer and
# AddressSanitizer into build-fuzz/ and runs each for FUZZ_SECONDS seconds
# (60 by default). Each target compiles only the sources it tests.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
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

# Seeds: one well-formed input of each kind.
corpus=build-fuzz/corpus
for target in "${targets[@]}"; do mkdir -p "$corpus/$target"; done
{ head -c 1024 /dev/zero; printf '\xfa\x00\x00\x00\x00\x00\x05\x00\x00'; head -c 80 /dev/zero; } \
  >"$corpus/record_loader_fuzz/fresh-record"
{ printf '\x14\x00\xf6\xff\xfb\xff\x78\x03\x79\x03\x07Default'; head -c 73 /dev/zero; } \
  >"$corpus/settings_loader_fuzz/defaults"
printf '# two tracks\n0000 1101 0\n11010\n' >"$corpus/bit_text_fuzz/two-tracks"
printf '{"file":"a.dat","tracks":[{"text":";1?","bits":"00001101000"},{"bits":"1"}]}\n' \
  >"$corpus/json_input_fuzz/decode-output"
# A raw read answer: tracks 1 and 3 empty, two bytes on track 2, status ok.
printf '\x1bs\x1b\x01\x00\x1b\x02\x02\xaa\x55\x1b\x03\x00?\x1c\x1b0' >"$corpus/msr_protocol_fuzz/raw-read"
{ printf '\xc3abc'; head -c 60 /dev/zero; } >"$corpus/msr_hid_fuzz/one-report"
# A swipe at 22050 Hz, mono: F2F flux changes of zeros and ones, as 16-bit samples.
python3 - "$corpus/swipe_decoder_fuzz/swipe" <<'PY'
import struct, sys
cells = [0] * 20 + [1, 1, 0, 1, 0] * 12 + [0] * 20
samples, level, cell = [], 1, 40
for c in cells:
    for half in (0, 1):
        if half == 0 or c:
            level = -level
        samples += [level * 20000] * (cell // 2)
with open(sys.argv[1], "wb") as f:
    f.write(bytes([4]) + struct.pack("<%dh" % len(samples), *samples))
PY

for target in "${targets[@]}"; do
  echo "fuzz: $target for ${seconds}s"
  log="build-fuzz/$target.log"
  if ! "./build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=1024 \
       -artifact_prefix=build-fuzz/ "$corpus/$target" >"$log" 2>&1; then
    cat "$log"
    echo "fuzz: $target found a failure; the input is in build-fuzz/"
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$log"
done
