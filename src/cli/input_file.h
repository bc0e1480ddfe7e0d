#pragma once
// The tracks of an input, whatever its format: a card record file, a
// recording of a swipe, a text of bits or the JSON document decode prints
// ("-" is standard input, a text of bits or JSON). Only regular files are
// opened, so nothing waits on a FIFO or reads a device without end.

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/swipe_wav.h"
#include "model/card_record.h"
#include "storage/bit_text.h"

namespace cli {

enum class InputKind { RecordFile, Swipe, BitText };

struct InputReading {
  InputKind kind = InputKind::BitText;
  std::vector<model::CardRecord> tracks;  // a text or a swipe gives cells and bitCount only
  std::optional<std::string> error;       // German, naming the file
  std::vector<SwipeSpan> swipes;          // a recording: where each track's swipe lies, beside tracks
  std::vector<std::string> warnings;      // German, naming the file: read in spite of a fault
};

// By content first (a recording the sound library reads; binary bytes: a
// record file; a brace: JSON; text: bits), then by extension where the
// content leaves it open.
InputReading ReadInput(const std::string& path, std::istream& standardInput);

// True when path ends in extension (given in lower case), in any case.
bool HasExtension(const std::string& path, std::string_view extension);

// A record holding these cells (at most 1024), 5 bits per character, window at 0.
std::optional<model::CardRecord> RecordFromCells(const storage::TrackCells& cells);

// The cells below bitCount.
storage::TrackCells CellsOf(const model::CardRecord& record);

}  // namespace cli
