#include "report/track_result.h"

namespace report {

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

std::vector<TrackResult> DecodeInput(const formats::InputReading& input, int width, bool repair) {
  std::vector<TrackResult> tracks;
  for (size_t i = 0; i < input.tracks.size(); ++i) {
    tracks.push_back(DecodeTrackResult(input.tracks[i], width, repair));
    if (input.kind == formats::InputKind::RecordFile) tracks.back().record = input.tracks[i];
    if (i < input.documents.size()) tracks.back().track = input.documents[i].track;
    if (i < input.swipes.size()) {
      const flux::RecoveredSwipe& swipe = input.swipes[i];
      tracks.back().swipe = SwipeTimes{swipe.start, swipe.end, swipe.fluxTimes.size()};
      tracks.back().cutSwipe = swipe.cut;
    }
    if (i < input.sources.size()) {
      tracks.back().track = input.sources[i].track;
      tracks.back().cellsRebuilt = true;
      tracks.back().readError = input.sources[i].readError;
    }
  }
  return tracks;
}

bool TrackOk(const TrackResult& track) {
  return !track.readError && !track.cutSwipe && track.reading.status == decode::TrackStatus::Ok;
}

}  // namespace report
