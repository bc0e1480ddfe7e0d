#pragma once
// Repairing a slipped bit: a cell the reader lost or one it saw twice shifts
// every character after it, which shows as parity errors from there on. So
// does a clock that slips at a worn cell: a shortened 0 and the 0 after it
// time like the two halves of a 1, and a 1 can be taken for two short 0s.
// One edit before the first parity error may put the rest back on its grid:
// a cell deleted, a 0 or a 1 inserted, a 1 replaced by 0 0, or 0 0 replaced
// by a 1. Only an edit after which the whole track decodes without any error
// and with a valid LRC counts, and only when the track keeps its start
// sentinel and its length (nothing but zeros before it and after its LRC, so
// neither a chance start sentinel nor an end sentinel made amid the data cuts
// the card short) and its text holds what the card kind asks: the coding's
// data characters, a layout's own checks, and a valid check digit in every
// card number.

#include <optional>
#include <vector>

#include "decode/track_reading.h"
#include "model/card_record.h"

namespace decode {

// Each names the edit, not the fault it mends.
enum class RepairKind { Deleted, InsertedZero, InsertedOne, OneToTwoZeros, TwoZerosToOne };

// "deleted", "inserted_0", "inserted_1", "one_as_two_zeros", "two_zeros_as_one".
const char* RepairKindName(RepairKind kind);

// How many cells an edit changes: the cells it takes out or puts in, the more.
int CellsChanged(RepairKind kind);

struct Repair {
  // In the record's own cell order: the deleted or replaced cell (the first
  // of a replaced pair), or the index the inserted cell takes.
  int cell;
  RepairKind kind;
};

struct RepairedTrack {
  TrackReading reading;         // the repaired cells read cleanly
  std::vector<Repair> repairs;  // what was changed to get there

  int CellsChanged() const;
};

// Tries every coding with parity (only `width` when it is not 0) in both
// directions; the best-ranked reading's repair is the one returned. Nothing
// when no single edit gives a clean track, or when edits give clean tracks
// with different texts, in one reading or across them (runs of equal
// characters allow that: changed characters in pairs keep the LRC; so does
// the rare edit that leaves a shifted stretch reading right by chance).
std::optional<RepairedTrack> RepairSlip(const model::CardRecord& record, int width);

}  // namespace decode
