#pragma once
// A recorded swipe -> flux changes and F2F cells, or why there is no card in
// it. Stereo recordings: the channel with the card, or the one named.

#include <cstdint>
#include <string>
#include <vector>

#include "flux/flux_changes.h"
#include "flux/pcm.h"

namespace flux {

enum class SwipeStatus { kDecoded, kNoCard, kNoise, kNoSuchChannel };

struct SwipeResult {
  SwipeStatus status = SwipeStatus::kNoCard;
  std::string message;  // German, empty when decoded
  int channel = 0;      // counted from 1
  FluxChanges flux;
  std::vector<uint8_t> cells;  // in time order: a swipe from the far end gives them reversed
};

inline constexpr const char* kNoCardMessage = "Keine Karte in der Aufnahme";
inline constexpr const char* kNoiseMessage = "Nur Rauschen in der Aufnahme, keine Karte erkannt";

// channel: 0 chooses, 1.. names one.
SwipeResult DecodeSwipe(const Pcm& pcm, int channel = 0);

}  // namespace flux
