// Any bytes as the samples of a recording: the first byte picks the channel
// count and the sample rate, the rest are 16-bit samples. The swipe decoder
// must come back with a status, never read outside the samples, and give
// cells of 0 and 1 only when it found a card.

#include <cstddef>
#include <cstdint>

#include "flux/pcm.h"
#include "flux/swipe_decoder.h"

namespace {

constexpr int kRates[] = {8000, 11025, 22050, 44100, 48000, 96000, 192000, 8000};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  flux::Pcm pcm;
  pcm.channels = (data[0] & 1) + 1;
  pcm.sampleRate = kRates[(data[0] >> 1) & 7];
  for (size_t i = 1; i + 1 < size; i += 2) {
    const auto sample = static_cast<int16_t>(data[i] | data[i + 1] << 8);
    pcm.samples.push_back(static_cast<float>(sample) / 32768.0f);
  }
  const int channel = (data[0] >> 4) % 4;  // 0 chooses; 3 names a channel no recording here has
  const flux::SwipeResult result = flux::DecodeSwipe(pcm, channel);
  if (result.status == flux::SwipeStatus::kDecoded) {
    if (!result.message.empty()) __builtin_trap();
    for (const flux::RecoveredSwipe& swipe : result.swipes)
      for (const flux::RecoveredCell& cell : swipe.cells)
        if (cell.value > 1) __builtin_trap();
  } else if (result.message.empty()) {
    __builtin_trap();
  }
  return 0;
}
