#pragma once
// A card's track as the tests swipe it: zeros, an ISO/IEC 7811 character
// string and its LRC as the program's one encoder lays them down, zeros
// after; and the samples of that track pulled past a head.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "flux/swipe_synthesiser.h"
#include "support/iso_cells.h"

namespace testing_support {

struct FramedTrack {
  std::string_view text;
  int bitsPerChar = 5;  // 5 (tracks 2 and 3) or 7 (track 1)
  size_t leadingZeros = 20;
  size_t trailingZeros = 20;
  // When not 0, zeros after the characters up to this many cells in all (a
  // whole stripe), in place of trailingZeros.
  size_t length = 0;
};

inline std::vector<uint8_t> FramedTrackCells(const FramedTrack& track) {
  std::vector<uint8_t> cells(track.leadingZeros, 0);
  const std::vector<uint8_t> chars = IsoTrackCells(track.text, track.bitsPerChar);
  cells.insert(cells.end(), chars.begin(), chars.end());
  cells.resize(track.length != 0 ? track.length : cells.size() + track.trailingZeros, 0);
  return cells;
}

inline std::vector<float> SwipeSamples(const FramedTrack& track, const flux::SwipeSynthesis& how) {
  return flux::SynthesiseSwipe(FramedTrackCells(track), how);
}

}  // namespace testing_support
