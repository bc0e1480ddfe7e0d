#pragma once
// Reading a track without being told its coding: every width of the
// analyzer's formats in both swipe directions, ranked so that the reading a
// person would choose comes first.

#include <cstdint>
#include <string>
#include <vector>

#include "model/card_record.h"
#include "model/decode_format.h"

namespace decode {

// Best first.
enum class TrackStatus { Ok, LrcError, ParityError, NoEndSentinel, NoStartSentinel, NoData };

// "ok", "lrc_error", "parity_error", "no_end_sentinel", "no_start_sentinel", "no_data".
const char* TrackStatusName(TrackStatus status);

enum class Direction { Forward, Reverse };

struct TrackReading {
  int16_t bitsPerChar = 5;
  Direction direction = Direction::Forward;
  TrackStatus status = TrackStatus::NoData;
  model::CardRecord cells;        // the cells in reading direction, window placed by the sentinel search
  model::DecodeFormat format;
  model::DecodedTrack decoded;    // the window's characters, start sentinel first
  std::vector<int> parityErrors;  // character indexes
  bool lrcOk = false;             // the character after the end sentinel is the window's LRC
  std::string text;               // the characters as shown (CP437)
};

// The track read at one width in one direction: a reverse swipe is the same
// cells in the opposite order. Only cells below bitCount take part.
TrackReading ReadAs(const model::CardRecord& record, int16_t bitsPerChar, Direction direction);

// Whether the track has clocking zeros round it: `reach` cells (or as many as
// the record has) right before its start sentinel and right after its LRC.
bool FramedByZeros(const TrackReading& r, int reach);

// Every width 4..9, or only `width` when it is not 0, both directions; the
// best by status, then characters minus twice the parity errors, then ISO
// 5 and 7 bits, then forward. A start sentinel that what lies around it
// does not bear out is taken for chance: that reading has no start sentinel
// and no characters, so a stream that is no track reads as its cells,
// forward.
TrackReading BestReading(const model::CardRecord& record, int width);

// The order BestReading ranks by: true when a comes before b.
bool RanksBefore(const TrackReading& a, const TrackReading& b);

// Cells without a record around them placed as a card read would: the coding
// the ranking finds, the window the sentinel search gives it.
model::CardRecord PlacedRecord(const model::CardRecord& cells);

}  // namespace decode
