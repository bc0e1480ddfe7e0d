#pragma once
// An input's tracks, whatever its format: each track's cells in the clock
// recovery's form, with what the input says of the track beyond them.

#include <optional>
#include <string>
#include <vector>

#include "flux/recovered_swipe.h"
#include "model/card_record.h"
#include "storage/bit_text.h"

namespace formats {

enum class InputKind { RecordFile, Swipe, BitText, TypedSwipes };

// What a text of typed swipes says of a track beyond its cells: which swipe
// and track it is, that its cells were built from the reader's characters,
// and whether the reader could read it at all.
struct TrackSource {
  int swipe = 0;  // from 1
  int track = 0;  // 1..3
  std::optional<std::string> readError;  // German; the track has no cells then
};

// What a JSON document says of a track beyond its cells: which document and
// track it is, and a masked one as the document has it.
struct DocumentTrack {
  std::string file;   // the document's "file"
  std::string entry;  // where it stands, for messages: "Zeile 2: Eintrag 1 in \"tracks\""
  int track = 0;     // 1..3 as the document or its card's layout names it; 0: not known
  std::optional<std::string> masked;  // the track's JSON when it hides cells: nothing can be rebuilt from it
};

// One track of an input: its cells as the clock recovery gives them (a
// recording's with their times and confidence, any other input's untimed),
// and where the input stores the track as a record (a record file, a JSON
// track with its "record"), that record: window, coding, comment and the
// cells past its count. A typed swipe's track and a JSON document's say
// where they come from.
struct InputTrack {
  flux::RecoveredSwipe cells;
  std::optional<model::CardRecord> record;
  std::optional<TrackSource> source;
  std::optional<DocumentTrack> document;
};

// The untimed track of cells read from a text, built from characters or stored.
InputTrack CellsTrack(const storage::TrackCells& cells);
InputTrack StoredTrack(const model::CardRecord& record);

// The track as the analyzer's record, for its own functions: the stored
// record, else one of the cells, with no window yet.
model::CardRecord RecordOf(const InputTrack& track);

struct InputReading {
  InputKind kind = InputKind::BitText;
  std::vector<InputTrack> tracks;
  std::optional<std::string> error;          // German, naming the file
  std::vector<std::string> warnings;         // German, naming the file: read in spite of a fault
  bool recordingWithoutCard = false;         // with the error: a recording that was read, but held no swipe
  bool maskedDocument = false;               // with the error: JSON read whole, a track masked (see its document)
  int swipeChannel = 0;                      // the channel a recording's swipes were found on, from 1
};

}  // namespace formats
