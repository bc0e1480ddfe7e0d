#pragma once
// WAV recordings of swipes: recognised by their header, turned into cells by
// the swipe decoder, and synthesised from cells as a head would give them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "flux/recovered_swipe.h"
#include "flux/swipe_decoder.h"
#include "formats/output_file.h"
#include "platform/wav_file.h"
#include "storage/bit_text.h"

namespace formats {

// "RIFF" .... "WAVE" at the start.
bool IsWav(std::span<const char> bytes);

struct SwipeTiming {
  int bpi = 75;
  double speed = 0.5;  // m/s
  int rate = 48000;    // samples per second
};

// The swipes of a recording, each in the one form the clock recovery gives:
// its cells with their times and confidence, and its flux changes.
struct SwipeCells {
  std::vector<flux::RecoveredSwipe> swipes;  // in time order
  int channel = 0;                           // the one they were found on, counted from 1
  std::optional<std::string> error;         // German
  std::optional<std::string> warning;       // German: what was read in spite of a fault
  bool noCard = false;                      // the recording was read whole, and held no swipe
};

// The German word that a swipe is a piece of one, cut where the sound ran on
// past the longest stretch the decoder searches at once.
std::string CutSwipeText();

// Every swipe of an opened recording, read a block at a time: on the channel
// named (from 1), or on the one with the card (0).
flux::SwipeResult DecodeRecording(platform::WavBlocks& recording, int channel = 0);

// Every swipe of the recording, read a block at a time.
SwipeCells CellsFromSwipe(const std::string& path);

// The same from an open file, which it closes (a spooled standard input);
// name stands for it in messages.
SwipeCells CellsFromSwipeFd(int fd, const std::string& name);

// The bytes a recording's header is read from before its samples.
inline constexpr size_t kWavHeadBytes = 4096;

// A recording of `size` bytes whose header (in `start`, its first bytes)
// promises more sample bytes than follow: the German note that only the part
// there was decoded. Nothing for a whole one.
std::optional<std::string> WavCut(std::span<const char> start, uint64_t size);

// A recording whose header was never finished (a recorder killed mid-write
// leaves the data chunk's size at 0, with samples after it): where in the
// file that size stands. Nothing for a finished one.
std::optional<uint64_t> UnfinishedDataSize(std::span<const char> start, uint64_t size);

// Written whole or not at all; the German reason when it could not be.
std::optional<std::string> WriteSwipe(const OutputFile& file, const storage::TrackCells& cells,
                                      const SwipeTiming& timing);

}  // namespace formats
