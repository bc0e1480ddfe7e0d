#pragma once
// The cells of an ISO/IEC 7811 character string and its LRC, as the
// program's one encoder lays them down, with no zeros around them.

#include <cstdint>
#include <string_view>
#include <vector>

#include "decode/track_building.h"

namespace testing_support {

// bitsPerChar: 5 (tracks 2 and 3) or 7 (track 1).
inline std::vector<uint8_t> IsoTrackCells(std::string_view text, int bitsPerChar) {
  const model::CardRecord r = decode::BuildTrack(text, bitsPerChar == 7 ? 1 : 2, 0).record;
  return {r.bits.begin(), r.bits.begin() + r.bitCount};
}

}  // namespace testing_support
