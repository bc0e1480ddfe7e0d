#pragma once
// WAV recordings of swipes: recognised by their header, turned into cells by
// the swipe decoder, and synthesised from cells as a head would give them.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "flux/recovered_swipe.h"
#include "storage/bit_text.h"

namespace cli {

// "RIFF" .... "WAVE" at the start.
bool IsWav(std::span<const char> bytes);

struct SwipeTiming {
  int bpi = 75;
  double speed = 0.5;  // m/s
  int rate = 48000;    // samples per second
};

// Where a track's swipe lies in its recording.
struct SwipeSpan {
  double start = 0;  // seconds into the recording
  double end = 0;
  size_t fluxChanges = 0;
  int channel = 0;                 // the one it was found on, counted from 1
  flux::RecoveredSwipe recovered;  // its cells with their times, and its flux changes, for a picture
};

struct SwipeCells {
  std::vector<storage::TrackCells> tracks;  // one per swipe, in time order
  std::vector<SwipeSpan> spans;             // beside them
  std::optional<std::string> error;         // German
};

// Every swipe of the recording, read a block at a time.
SwipeCells CellsFromSwipe(const std::string& path);

// The German reason when the swipe could not be written.
std::optional<std::string> WriteSwipe(const std::string& path, const storage::TrackCells& cells,
                                      const SwipeTiming& timing);

}  // namespace cli
