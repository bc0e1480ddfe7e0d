#pragma once
// Fixture tracks for the layers below the card slot: a text's ISO cells from
// the program's one encoder, and the length of a card's stripe.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/simulated_card_slot.h"

namespace testing_support {

inline std::vector<uint8_t> IsoTrackCells(std::string_view text, int bitsPerChar) {
  return platform::IsoTrackCells(text, bitsPerChar);
}

inline constexpr double kStripeInches = platform::kStripeInches;

}  // namespace testing_support
