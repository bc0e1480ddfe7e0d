// Any bytes as the JSON input of convert and decode: tracks within a record's
// bounds or a reason naming the file (a masked document's with each track's
// entry, its masked ones kept as they stand), and a document written with
// the tracks read gives the same tracks back.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "formats/json_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const formats::InputReading reading = formats::TracksFromJson("fuzz.json", text);
  if (reading.error) {
    if (reading.error->rfind("fuzz.json: ", 0) != 0) __builtin_trap();
    if (!reading.maskedDocument) {
      if (!reading.tracks.empty()) __builtin_trap();
      return 0;
    }
    for (const formats::InputTrack& track : reading.tracks) {
      if (!track.document) __builtin_trap();
      const formats::DocumentTrack& document = *track.document;
      if (document.track < 0 || document.track > 3) __builtin_trap();
      if (document.masked && nlohmann::json::parse(*document.masked, nullptr, false).is_discarded()) __builtin_trap();
    }
    return 0;
  }
  nlohmann::json tracks = nlohmann::json::array();
  for (const formats::InputTrack& track : reading.tracks) {
    if (track.cells.cells.size() > static_cast<size_t>(model::kCellCount)) __builtin_trap();
    std::string bits;
    for (uint8_t cell : track.cells.Values()) {
      if (cell > 1) __builtin_trap();
      bits += static_cast<char>('0' + cell);
    }
    tracks.push_back({{"bits", bits}});
  }
  const formats::InputReading again = formats::TracksFromJson("fuzz.json", nlohmann::json{{"tracks", tracks}}.dump());
  if (again.error || again.tracks.size() != reading.tracks.size()) __builtin_trap();
  for (size_t i = 0; i < again.tracks.size(); ++i) {
    if (again.tracks[i].cells.Values() != reading.tracks[i].cells.Values()) __builtin_trap();
  }
  return 0;
}
