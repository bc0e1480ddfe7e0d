#pragma once
// The text of bits other tools exchange: one track a line as '0' and '1',
// blanks ignored, '#' starting a comment to the end of the line.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/card_record.h"

namespace storage {

// Reading stops at the first line with more cells than a record holds, and at
// the first track past this many, so an absurd text costs neither time nor memory.
inline constexpr size_t kMostCellsPerTrack = model::kCellCount;
inline constexpr size_t kMostTracks = 1000;

using TrackCells = std::vector<uint8_t>;  // cell values 0 or 1, in reading order

struct BitTextReading {
  std::vector<TrackCells> tracks;     // lines without cells (empty, blanks, comments) are skipped
  std::optional<std::string> error;   // German, naming the line; tracks is empty then
};

BitTextReading ReadBitText(std::string_view text);

// One line per track, newline-terminated.
std::string WriteBitText(const std::vector<TrackCells>& tracks);

// A record holding these cells (at most 1024), 5 bits per character, window at 0.
std::optional<model::CardRecord> RecordFromCells(const TrackCells& cells);

// The cells below bitCount: where they stand in the record, or a copy.
std::span<const uint8_t> CountedCells(const model::CardRecord& record);
TrackCells CellsOf(const model::CardRecord& record);

}  // namespace storage
