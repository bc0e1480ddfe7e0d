#pragma once
// What differs between two reads of one track, compared by content: the reads
// are lined up first (start sentinel, direction, or the best agreement of
// their cells), then compared as characters, card fields and cells. Card
// numbers are masked unless showPan; cells are named by position only.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "report/track_result.h"

namespace report {

struct CharChange {
  size_t position = 0;  // from 1, the start sentinel being 1
  std::string before;   // CP437 as shown: empty where the read has no character there
  std::string after;
};

struct FieldChange {
  std::string key;    // the JSON member ("pan", "expiry", ...), or "kind" for the card's kind
  std::string label;  // German
  std::string before; // CP437 as shown; empty where the read has no such field
  std::string after;
};

struct CellRun {
  int first = 0;  // from 1, the first cell of A's content (its start sentinel, or its first 1 cell) being 1
  int count = 0;
};

struct TrackDiff {
  bool byCoding = false;  // lined up at the start sentinels, otherwise by the best agreement of the cells
  bool reversed = false;  // B runs the other way than A
  std::vector<CharChange> chars;  // only where both reads have the same coding
  std::vector<FieldChange> fields;
  std::vector<CellRun> cells;

  bool Same() const { return chars.empty() && fields.empty() && cells.empty(); }
};

TrackDiff DiffTracks(const TrackResult& a, const TrackResult& b, bool showPan);

// "LABEL: gleich ..." or "LABEL: verschieden ..." and a line per change.
std::string DiffText(const std::string& label, const TrackDiff& diff);

nlohmann::json DiffJson(const TrackDiff& diff);

}  // namespace report
