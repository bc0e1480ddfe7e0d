#pragma once
// Recordings of a swipe: turned into cells by the swipe decoder, and
// synthesised from cells as a head would give them, as WAV.

#include <optional>
#include <string>

#include "storage/bit_text.h"

namespace cli {

struct SwipeTiming {
  int bpi = 75;
  double speed = 0.5;  // m/s
  int rate = 48000;    // samples per second
};

struct SwipeCells {
  storage::TrackCells cells;
  std::optional<std::string> error;    // German
  std::optional<std::string> warning;  // German: what was read in spite of a fault
};

SwipeCells CellsFromSwipe(const std::string& path);

// Written whole or not at all; the German reason when it could not be.
std::optional<std::string> WriteSwipe(const std::string& path, const storage::TrackCells& cells,
                                      const SwipeTiming& timing);

}  // namespace cli
