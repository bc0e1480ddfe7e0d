#pragma once
// WAV recordings of a swipe: recognised by their header; turning samples into
// cells and cells into a synthesised F2F swipe needs the swipe decoder and the
// synthesiser, which this build does not have yet.

#include <optional>
#include <span>
#include <string>

#include "storage/bit_text.h"

namespace cli {

// "RIFF" .... "WAVE" at the start.
bool IsWav(std::span<const char> bytes);

struct SwipeTiming {
  int bpi = 75;
  double speed = 0.5;  // m/s
  int rate = 48000;    // samples per second
};

struct SwipeCells {
  storage::TrackCells cells;
  std::optional<std::string> error;  // German
};

SwipeCells CellsFromSwipe(const std::string& path);

// The German reason when the swipe could not be written.
std::optional<std::string> WriteSwipe(const std::string& path, const storage::TrackCells& cells,
                                      const SwipeTiming& timing);

}  // namespace cli
