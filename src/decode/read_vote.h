#pragma once
// Several reads of one card, each perhaps damaged in another place, merged
// into one: lined up by content, then voted character by character where the
// coding is known (a character failing its parity has no vote), cell by cell
// where it is not. A read's vote weighs as the clock recovery's confidence
// in its cells where the input gives one; a majority is counted in reads.

#include <span>
#include <vector>

#include "decode/read_alignment.h"
#include "model/card_record.h"

namespace decode {

struct Vote {
  int agreeing = 0;  // reads that gave the winner
  int covering = 0;  // reads that reach this far, their doubtful characters included

  bool Majority() const { return 2 * agreeing > covering; }
};

struct MergedTrack {
  model::CardRecord record;  // the winners with the reference's lead-in before and after, window placed
  int bitsPerChar = 0;       // voted per character of this width, from the start sentinel; 0: per cell
  std::vector<Vote> votes;   // per character, or per cell of the content
  int reads = 0;
  bool weighted = false;     // some read carried the clock recovery's confidence

  // Indexes into votes without a majority.
  std::vector<int> WithoutMajority() const;
};

// The first read is the reference: the frame follows its direction and
// coding. No reads: an empty track.
MergedTrack MergeReads(std::span<const TrackRead> reads);

}  // namespace decode
