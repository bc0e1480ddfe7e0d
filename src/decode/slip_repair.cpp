#include "decode/slip_repair.h"

#include <algorithm>
#include <set>

namespace decode {

const char* RepairKindName(RepairKind kind) {
  switch (kind) {
    case RepairKind::Deleted: return "deleted";
    case RepairKind::InsertedZero: return "inserted_0";
    case RepairKind::InsertedOne: break;
  }
  return "inserted_1";
}

namespace {

// The cells with one edit at position (reading order); the cells beyond the
// track stay clear, bitCount follows the edit within the record's room.
model::CardRecord Edited(const model::CardRecord& cells, int position, RepairKind kind) {
  model::CardRecord edited = cells;
  const int count = cells.bitCount;
  auto first = edited.bits.begin();
  if (kind == RepairKind::Deleted) {
    std::copy(first + position + 1, first + count, first + position);
    edited.bits[count - 1] = 0;
    edited.bitCount = static_cast<int16_t>(count - 1);
  } else {
    const int kept = std::min(count, model::kCellCount - 1);
    std::copy_backward(cells.bits.begin() + position, cells.bits.begin() + kept, first + kept + 1);
    edited.bits[position] = kind == RepairKind::InsertedOne ? 1 : 0;
    edited.bitCount = static_cast<int16_t>(kept + 1);
  }
  return edited;
}

// The cell index of an edit in the record's own order.
int RecordCell(int position, RepairKind kind, Direction direction, int count) {
  if (direction == Direction::Forward) return position;
  return kind == RepairKind::Deleted ? count - 1 - position : count - position;
}

// An edit changes only the characters from its cell on, so one that clears
// the first parity error lies before that character's end; the slip itself
// can lie several characters earlier, because a shifted character keeps a
// right parity bit half of the time. So every cell after the start sentinel
// up to there is a candidate.
std::set<int> CandidatePositions(const TrackReading& r) {
  std::set<int> positions;
  if (r.parityErrors.empty()) return positions;
  const int firstError = r.cells.decodeStart + r.parityErrors.front() * r.bitsPerChar;
  const int end = std::min<int>(r.cells.bitCount, firstError + r.bitsPerChar);
  for (int p = r.cells.decodeStart + r.bitsPerChar; p < end; ++p) positions.insert(p);
  return positions;
}

struct Candidate {
  RepairedTrack track;
  model::CardRecord editedCells;
};

std::vector<Candidate> CleanEdits(const TrackReading& r) {
  std::vector<Candidate> clean;
  for (int position : CandidatePositions(r)) {
    for (RepairKind kind : {RepairKind::Deleted, RepairKind::InsertedZero, RepairKind::InsertedOne}) {
      const model::CardRecord edited = Edited(r.cells, position, kind);
      // The edited cells are already in reading order: read them forward.
      TrackReading repaired = ReadAs(edited, r.bitsPerChar, Direction::Forward);
      if (repaired.status != TrackStatus::Ok) continue;
      const bool sameCells = std::any_of(clean.begin(), clean.end(), [&](const Candidate& c) {
        return c.editedCells.bitCount == edited.bitCount && c.editedCells.bits == edited.bits;
      });
      if (sameCells) continue;
      repaired.direction = r.direction;
      const Repair repair{RecordCell(position, kind, r.direction, r.cells.bitCount), kind};
      clean.push_back({{std::move(repaired), {repair}}, edited});
    }
  }
  return clean;
}

}  // namespace

std::optional<RepairedTrack> RepairSlip(const model::CardRecord& record, int width) {
  std::vector<TrackReading> readings;
  for (int16_t bits : {5, 7, 9}) {
    if (width != 0 && bits != width) continue;
    for (Direction direction : {Direction::Forward, Direction::Reverse}) {
      TrackReading r = ReadAs(record, bits, direction);
      if (!r.parityErrors.empty() && r.status != TrackStatus::NoStartSentinel && r.status != TrackStatus::NoData) {
        readings.push_back(std::move(r));
      }
    }
  }
  std::sort(readings.begin(), readings.end(), RanksBefore);
  for (const TrackReading& r : readings) {
    std::vector<Candidate> clean = CleanEdits(r);
    if (clean.empty()) continue;
    const std::string& text = clean.front().track.reading.text;
    const bool oneText = std::all_of(clean.begin(), clean.end(),
                                     [&](const Candidate& c) { return c.track.reading.text == text; });
    if (!oneText) return std::nullopt;  // several clean tracks: nothing to tell them apart
    return std::move(clean.front().track);
  }
  return std::nullopt;
}

}  // namespace decode
