#include "flux/swipe_decoder.h"

#include <cmath>

#include "flux/f2f_clock.h"

namespace flux {

namespace {

// Quieter than this (about -60 dB full scale) a recording is silence.
constexpr float kSilence = 0.001f;

SwipeResult DecodeChannel(const std::vector<float>& samples, int sampleRate, int channel) {
  SwipeResult result;
  result.channel = channel;
  float loudest = 0;
  float first = samples.empty() ? 0 : samples.front();
  float lowest = first;
  float highest = first;
  for (float v : samples) {
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  loudest = (highest - lowest) / 2;
  if (samples.empty() || loudest < kSilence) {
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
