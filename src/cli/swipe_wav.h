#pragma once
// WAV recordings of a swipe: recognised by their header, turned into cells by
// the swipe decoder, and synthesised from cells as a head would give them.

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

// channel: 0 takes the one with the card, 1.. names one.
SwipeCells CellsFromSwipe(const std::string& path, int channel = 0);

// The German reason when the swipe could not be written.
std::optional<std::string> WriteSwipe(const std::string& path, const storage::TrackCells& cells,
                                      const SwipeTiming& timing);

}  // namespace cli
