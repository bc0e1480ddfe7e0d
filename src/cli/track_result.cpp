#include "cli/track_result.h"

namespace cli {

TrackResult DecodeTrackResult(const model::CardRecord& record, int width, bool repair) {
  TrackResult result;
  result.cells = storage::CellsOf(record);
  result.reading = decode::BestReading(record, width);
  const bool needed = result.reading.status != decode::TrackStatus::Ok &&
                      result.reading.status != decode::TrackStatus::NoData;
  if (repair && needed) {
    if (std::optional<decode::RepairedTrack> repaired = decode::RepairSlip(record, width)) {
      result.cellsChanged = repaired->CellsChanged();
      result.reading = std::move(repaired->reading);
      result.repairs = std::move(repaired->repairs);
    } else {
      result.repairFailed = true;
    }
  }
  result.fields = decode::IdentifyCard(result.reading.text);
  return result;
}

std::vector<TrackResult> DecodeInput(const InputReading& input, int width, bool repair) {
  std::vector<TrackResult> tracks;
  for (const model::CardRecord& record : input.tracks) {
    tracks.push_back(DecodeTrackResult(record, width, repair));
    if (input.kind == InputKind::RecordFile) tracks.back().record = record;
  }
  return tracks;
}

}  // namespace cli
