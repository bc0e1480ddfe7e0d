#pragma once
// Repairing a slipped bit: a cell the reader lost or one it saw twice shifts
// every character after it, which shows as parity errors from there on. One
// cell deleted, or one 0 or 1 inserted, before the first parity error may put
// the rest back on its grid; only an edit after which the whole track decodes
// without any error and with a valid LRC counts.

#include <optional>
#include <vector>

#include "decode/track_reading.h"
#include "model/card_record.h"

namespace decode {

enum class RepairKind { Deleted, InsertedZero, InsertedOne };

// "deleted", "inserted_0", "inserted_1".
const char* RepairKindName(RepairKind kind);

struct Repair {
  int cell;  // in the record's own cell order: the deleted cell, or the index the inserted cell takes
  RepairKind kind;
};

struct RepairedTrack {
  TrackReading reading;         // the repaired cells read cleanly
  std::vector<Repair> repairs;  // what was changed to get there
};

// Tries every coding with parity (only `width` when it is not 0) in both
// directions, best-ranked first. Nothing when no single edit gives a clean
// track, or when edits give clean tracks with different texts (runs of equal
// characters allow that: changed characters in pairs keep the LRC).
std::optional<RepairedTrack> RepairSlip(const model::CardRecord& record, int width);

}  // namespace decode
