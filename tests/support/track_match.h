#pragma once
// Whether decoded cells carry a track: from the first 1 (the start
// sentinel's first bit) on, the track's cells through its LRC, read either
// way round. The same as decoding the characters and checking the LRC, only
// stricter.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testing_support {

inline bool StartsWithTrack(const std::vector<uint8_t>& cells, const std::vector<uint8_t>& track) {
  const auto first = std::find(cells.begin(), cells.end(), 1);
  if (static_cast<size_t>(cells.end() - first) < track.size()) return false;
  return std::equal(track.begin(), track.end(), first);
}

inline bool CarriesTrack(const std::vector<uint8_t>& cells, const std::vector<uint8_t>& track) {
  if (StartsWithTrack(cells, track)) return true;
  return StartsWithTrack(std::vector<uint8_t>(cells.rbegin(), cells.rend()), track);
}

}  // namespace testing_support
