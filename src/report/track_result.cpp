#include "report/track_result.h"

#include "flux/recovered_swipe.h"

namespace report {

namespace {

// The analyzer's decoding reads a record; record holds the cells' values.
TrackResult Decoded(flux::RecoveredSwipe cells, const model::CardRecord& record, int width, bool repair) {
  TrackResult result;
  result.cells = std::move(cells);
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

}  // namespace

TrackResult DecodeTrackResult(flux::RecoveredSwipe cells, int width, bool repair) {
  const model::CardRecord record = storage::RecordFromCells(cells.Values()).value_or(model::CardRecord{});
  return Decoded(std::move(cells), record, width, repair);
}

TrackResult DecodeStoredTrack(const model::CardRecord& record, int width, bool repair) {
  return Decoded(flux::RecoveredSwipe::Untimed(storage::CountedCells(record)), record, width, repair);
}

std::vector<TrackResult> DecodeInput(const formats::InputReading& input, int width, bool repair) {
  std::vector<TrackResult> tracks;
  for (size_t i = 0; i < input.tracks.size(); ++i) {
    const formats::InputTrack& track = input.tracks[i];
    tracks.push_back(track.record ? Decoded(track.cells, *track.record, width, repair)
                                  : DecodeTrackResult(track.cells, width, repair));
    if (input.kind == formats::InputKind::RecordFile) tracks.back().record = track.record;
    if (track.document) tracks.back().track = track.document->track;
    if (track.source) {
      tracks.back().track = track.source->track;
      tracks.back().cellsRebuilt = true;
      tracks.back().readError = track.source->readError;
    }
  }
  return tracks;
}

bool TrackOk(const TrackResult& track) {
  return !track.readError && !track.cells.cut && track.reading.status == decode::TrackStatus::Ok;
}

}  // namespace report
