#include "formats/input_reading.h"

namespace formats {

InputTrack CellsTrack(const storage::TrackCells& cells) {
  InputTrack track;
  track.cells = flux::RecoveredSwipe::Untimed(cells);
  return track;
}

InputTrack StoredTrack(const model::CardRecord& record) {
  InputTrack track;
  track.cells = flux::RecoveredSwipe::Untimed(storage::CountedCells(record));
  track.record = record;
  return track;
}

model::CardRecord RecordOf(const InputTrack& track) {
  return track.record ? *track.record : storage::RecordFromCells(track.cells.Values()).value_or(model::CardRecord{});
}

}  // namespace formats
