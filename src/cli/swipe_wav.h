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

// name (a path, or "-") stands for the bytes in messages.
SwipeCells CellsFromSwipe(std::span<const char> bytes, const std::string& name);

// A recording whose header promises more sample bytes than follow: the German
// note that only the part there was decoded. Nothing for a whole one.
std::optional<std::string> WavCut(std::span<const char> bytes);

// The German reason when the swipe could not be written.
std::optional<std::string> WriteSwipe(const std::string& path, const storage::TrackCells& cells,
                                      const SwipeTiming& timing);

}  // namespace cli
