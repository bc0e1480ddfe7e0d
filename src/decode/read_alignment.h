#pragma once
// Several reads of one track lined up by content, not by cell position: a
// read starts after any number of leading zeros and may run either way. Each
// read is placed on one frame whose cell 0 is where the reference read's
// content starts (its start sentinel, or its first 1 cell without ISO coding).

#include <cstdint>
#include <span>
#include <vector>

#include "decode/track_reading.h"
#include "model/card_record.h"

namespace decode {

// One read of a track, as an input gave it.
struct TrackRead {
  model::CardRecord record;
  std::vector<float> confidence;  // per cell below bitCount, 0..1; empty: the input gives none
};

// Where a read's content lies: from its start sentinel through its LRC when
// its coding is found, otherwise from its first to its last 1 cell.
struct ContentSpan {
  int first = 0;
  int end = 0;  // one past the last cell
};

ContentSpan ContentOf(const TrackReading& reading);

// A read on the frame: frame cell i is cells[i + offset].
struct AlignedRead {
  TrackReading reading;        // its best reading; reading.cells in its reading direction
  std::vector<uint8_t> cells;  // in the frame's direction
  std::vector<float> weights;  // beside cells: the clock recovery's confidence, or 1
  int offset = 0;
  bool reversed = false;    // runs the other way than it was read
  ContentSpan content;      // in frame cells

  bool Covers(int i) const { return i + offset >= 0 && i + offset < static_cast<int>(cells.size()); }
  uint8_t At(int i) const { return Covers(i) ? cells[static_cast<size_t>(i + offset)] : 0; }
  float Weight(int i) const { return Covers(i) ? weights[static_cast<size_t>(i + offset)] : 0.f; }
};

// The first read is the reference. Reads whose coding matches it (same width,
// start sentinel found) line up at their start sentinels; any other read at
// the shift and direction where most of its cells agree with the reference's
// content.
std::vector<AlignedRead> AlignReads(std::span<const TrackRead> reads);

// True when the reading found a start sentinel at an ISO or plain width.
bool HasCoding(const TrackReading& reading);

}  // namespace decode
