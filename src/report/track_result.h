#pragma once
// One track of an input as the subcommands report it: the best reading,
// the repair when asked for, and what the card is.

#include <optional>
#include <string>
#include <vector>

#include "flux/recovered_swipe.h"
#include "formats/input_file.h"
#include "decode/card_fields.h"
#include "decode/slip_repair.h"
#include "decode/track_reading.h"
#include "model/card_record.h"
#include "storage/bit_text.h"

namespace report {

// A track read back from a document that masked it, beside what TrackResult
// holds of it: its cells, and its card number's check, as the document gave them.
struct DocumentedTrack {
  std::string cells;    // '0', '1' and '*' where hidden
  bool luhnOk = false;  // of the card number whose digits are hidden
  std::string json;     // the track's JSON as it stands
};

struct TrackResult {
  // As read from the input, never changed: a recorded swipe's with their
  // times, its flux changes, and whether it is a piece of a longer swipe.
  flux::RecoveredSwipe cells;
  decode::TrackReading reading;
  std::vector<decode::Repair> repairs;
  int cellsChanged = 0;       // by the repairs
  bool repairFailed = false;  // a repair was asked for, needed, and none was clean
  decode::CardFields fields;
  std::optional<model::CardRecord> record;  // a record file's own record: window, coding and comment
  int track = 0;                            // 1..3 where the reader or the input names it, else 0
  bool cellsRebuilt = false;                // built from a reader's characters, not measured
  std::optional<std::string> readError;     // the reader could not read the track (German)
  // Shown as a document gave it, '*' where hidden in reading.text and the
  // fields; nothing is decoded from its cells.
  std::optional<DocumentedTrack> documented;

  bool Timed() const { return !cells.fluxTimes.empty(); }  // timed by the clock recovery from flux changes
};

// The status a track counts with: a track its reader could not read, or a
// piece of a swipe, is not ok, whatever its cells decode to.
bool TrackOk(const TrackResult& track);

// width 0: the coding is found by the ranking; otherwise only that width.
// At most model::kCellCount cells.
TrackResult DecodeTrackResult(flux::RecoveredSwipe cells, int width, bool repair);
// A stored track: its cells past the count are read too, as the analyzer reads them.
TrackResult DecodeStoredTrack(const model::CardRecord& record, int width, bool repair);

// Every track of an input; a record file's tracks keep their record.
std::vector<TrackResult> DecodeInput(const formats::InputReading& input, int width, bool repair);

}  // namespace report
