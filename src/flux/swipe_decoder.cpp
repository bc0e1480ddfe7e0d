#include "flux/swipe_decoder.h"

#include <algorithm>

#include "flux/f2f_clock.h"

namespace flux {

namespace {

// A swing smaller than this (about -60 dB full scale) is silence, whatever
// the offset.
constexpr float kSilence = 0.001f;

SwipeResult DecodeChannel(const std::vector<float>& samples, int sampleRate, int channel) {
  SwipeResult result;
  result.channel = channel;
  const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
  if (samples.empty() || (*highest - *lowest) / 2 < kSilence) {
    result.status = SwipeStatus::kNoCard;
    result.message = kNoCardMessage;
    return result;
  }
  result.flux = FindFluxChanges(samples, sampleRate);
  result.cells = CellsFromFlux(result.flux.times);
  if (result.cells.empty()) {
    result.status = SwipeStatus::kNoise;
    result.message = kNoiseMessage;
  } else {
    result.status = SwipeStatus::kDecoded;
  }
  return result;
}

}  // namespace

SwipeResult DecodeSwipe(const Pcm& pcm, int channel) {
  if (channel < 0 || channel > pcm.channels) {
    SwipeResult result;
    result.status = SwipeStatus::kNoSuchChannel;
    result.message = "Die Aufnahme hat keinen Kanal " + std::to_string(channel);
    return result;
  }
  if (channel > 0) return DecodeChannel(pcm.Channel(channel - 1), pcm.sampleRate, channel);
  SwipeResult best;
  for (int c = 1; c <= pcm.channels; ++c) {
    SwipeResult r = DecodeChannel(pcm.Channel(c - 1), pcm.sampleRate, c);
    const bool better = c == 1 || r.cells.size() > best.cells.size() ||
                        (r.cells.empty() && best.status == SwipeStatus::kNoCard && r.status == SwipeStatus::kNoise);
    if (better) best = std::move(r);
  }
  return best;
}

}  // namespace flux
