#pragma once
// The text of bits other tools exchange: one track a line as '0' and '1',
// blanks ignored, '#' starting a comment to the end of the line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace storage {

using TrackCells = std::vector<uint8_t>;  // cell values 0 or 1, in reading order

struct BitTextReading {
  std::vector<TrackCells> tracks;     // lines without cells (empty, blanks, comments) are skipped
  std::optional<std::string> error;   // German, naming line and column; tracks is empty then
};

BitTextReading ReadBitText(std::string_view text);

// One line per track, newline-terminated.
std::string WriteBitText(const std::vector<TrackCells>& tracks);

}  // namespace storage
