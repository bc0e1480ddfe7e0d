/*
 * Picks one channel out of interleaved samples by stepping a whole frame at a time.
 */
#include "flux/pcm.h"

namespace flux {

std::vector<float> Pcm::Channel(int index) const {
  std::vector<float> out;
  out.reserve(Frames());
  for (size_t i = static_cast<size_t>(index); i < samples.size(); i += static_cast<size_t>(channels)) {
    out.push_back(samples[i]);
  }
  return out;
}

}  // namespace flux
