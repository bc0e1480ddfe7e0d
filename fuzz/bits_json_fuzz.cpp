// Any bytes as the JSON input of convert: read within the limits of a text
// of bits or refused with a reason, and the tracks read come back unchanged
// from a document written with them.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "storage/bits_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const storage::BitTextReading reading = storage::ReadBitsJson(text);
  if (reading.error) {
    if (!reading.tracks.empty()) __builtin_trap();
    return 0;
  }
  if (reading.tracks.size() > storage::kMostTracks) __builtin_trap();
  nlohmann::json tracks = nlohmann::json::array();
  for (const storage::TrackCells& cells : reading.tracks) {
    if (cells.size() > storage::kMostCellsPerTrack) __builtin_trap();
    std::string bits;
    for (uint8_t cell : cells) {
      if (cell > 1) __builtin_trap();
      bits += static_cast<char>('0' + cell);
    }
    tracks.push_back({{"bits", bits}});
  }
  const storage::BitTextReading again = storage::ReadBitsJson(nlohmann::json{{"tracks", tracks}}.dump());
  if (again.error || again.tracks != reading.tracks) __builtin_trap();
  return 0;
}
