#pragma once
// A recording as the decoder sees it: float samples in [-1, 1], frames of
// interleaved channels.

#include <cstddef>
#include <vector>

namespace flux {

struct Pcm {
  int sampleRate = 0;
  int channels = 1;
  std::vector<float> samples;  // interleaved, channels per frame

  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  // One channel's samples, counted from 0.
  std::vector<float> Channel(int index) const;
};

}  // namespace flux
