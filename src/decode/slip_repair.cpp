#include "decode/slip_repair.h"

#include <algorithm>
#include <iterator>
#include <regex>
#include <set>
#include <string_view>

#include "decode/card_fields.h"
#include "decode/pan.h"

namespace decode {

const char* RepairKindName(RepairKind kind) {
  switch (kind) {
    case RepairKind::Deleted: return "deleted";
    case RepairKind::InsertedZero: return "inserted_0";
    case RepairKind::InsertedOne: return "inserted_1";
    case RepairKind::OneToTwoZeros: return "one_as_two_zeros";
    case RepairKind::TwoZerosToOne: break;
  }
  return "two_zeros_as_one";
}

namespace {

constexpr RepairKind kKinds[] = {RepairKind::Deleted, RepairKind::InsertedZero, RepairKind::InsertedOne,
                                 RepairKind::OneToTwoZeros, RepairKind::TwoZerosToOne};

// An edit as the cells it takes out ('.' is any cell) and the cells it puts in their place.
struct Edit {
  std::string_view removed;
  std::string_view inserted;
};

Edit EditOf(RepairKind kind) {
  switch (kind) {
    case RepairKind::Deleted: return {".", ""};
    case RepairKind::InsertedZero: return {"", "0"};
    case RepairKind::InsertedOne: return {"", "1"};
    case RepairKind::OneToTwoZeros: return {"1", "00"};
    case RepairKind::TwoZerosToOne: break;
  }
  return {"00", "1"};
}

// What the text's card kind asks beyond parity and LRC: between its
// sentinels a 5-bit track holds digits and separators only (its other codes
// are the sentinels and reserved for control), a 7-bit one no start
// sentinel; a text that begins as a payment track fits that layout with its
// checks (a licence layout loose enough to take it does not count; a payment
// track 2's discretionary data is digits, with no second separator); and each
// card number has a valid check digit (on a track of no known layout, every
// run of digits long enough to be one).
bool CardKindHolds(const TrackReading& r) {
  static const std::regex kFiveBitTrack(R"(^;[0-9=]*\?$)");
  static const std::regex kSevenBitTrack(R"(^%[^%]*\?$)");
  static const std::regex kPaymentStart(R"(^(%B\d|;\d{12,19}=))");
  const std::string& text = r.text;
  if (r.bitsPerChar == 5 && !std::regex_match(text, kFiveBitTrack)) return false;
  if (r.bitsPerChar == 7 && !std::regex_match(text, kSevenBitTrack)) return false;
  const CardFields fields = IdentifyCard(text);
  const bool paymentLayout = fields.layout && std::string_view(fields.layout->kind).starts_with("iso7813_");
  if (!paymentLayout && std::regex_search(text, kPaymentStart)) return false;
  if (fields.layout && std::string_view(fields.layout->kind) == "iso7813_track2" &&
      std::count(text.begin(), text.end(), '=') != 1) {
    return false;
  }
  return std::all_of(fields.cardNumbers.begin(), fields.cardNumbers.end(),
                     [&](const TextSpan& span) { return LuhnOk(std::string_view(text).substr(span.offset, span.length)); });
}

// The cells with one edit at position (reading order), or nothing when the
// cells there are not the ones the edit replaces; the cells beyond the track
// stay clear, bitCount follows the edit within the record's room.
std::optional<model::CardRecord> Edited(const model::CardRecord& cells, int position, RepairKind kind) {
  const Edit edit = EditOf(kind);
  const int count = cells.bitCount;
  const int removed = static_cast<int>(edit.removed.size());
  if (position + removed > count) return std::nullopt;
  for (int i = 0; i < removed; ++i) {
    if (edit.removed[i] != '.' && cells.bits[position + i] != edit.removed[i] - '0') return std::nullopt;
  }
  std::vector<uint8_t> bits(cells.bits.begin(), cells.bits.begin() + position);
  for (char c : edit.inserted) bits.push_back(static_cast<uint8_t>(c - '0'));
  bits.insert(bits.end(), cells.bits.begin() + position + removed, cells.bits.begin() + count);
  bits.resize(std::min<size_t>(bits.size(), model::kCellCount));
  model::CardRecord edited = cells;
  const auto end = std::copy(bits.begin(), bits.end(), edited.bits.begin());
  std::fill(end, std::max(end, edited.bits.begin() + count), uint8_t{0});
  edited.bitCount = static_cast<int16_t>(bits.size());
  return edited;
}

// The cell index of an edit in the record's own order. A reverse reading's
// position p is the record's cell count-1-p, so the cells an edit takes out
// there end at count-1-p and the first of them is the one named; an
// inserted cell takes index count-p.
int RecordCell(int position, RepairKind kind, Direction direction, int count) {
  if (direction == Direction::Forward) return position;
  return count - position - static_cast<int>(EditOf(kind).removed.size());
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
    for (RepairKind kind : kKinds) {
      const std::optional<model::CardRecord> edit = Edited(r.cells, position, kind);
      if (!edit) continue;
      const model::CardRecord& edited = *edit;
      // The edited cells are already in reading order: read them forward.
      TrackReading repaired = ReadAs(edited, r.bitsPerChar, Direction::Forward);
      if (repaired.status != TrackStatus::Ok || repaired.cells.decodeStart != r.cells.decodeStart) continue;
      if (!FramedByZeros(repaired, model::kCellCount) || !CardKindHolds(repaired)) continue;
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

int CellsChanged(RepairKind kind) {
  const Edit edit = EditOf(kind);
  return static_cast<int>(std::max(edit.removed.size(), edit.inserted.size()));
}

int RepairedTrack::CellsChanged() const {
  int changed = 0;
  for (const Repair& repair : repairs) changed += decode::CellsChanged(repair.kind);
  return changed;
}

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
  // Every reading's clean edits are weighed together: with five kinds of
  // edit at every candidate cell, another coding or direction now and then
  // reads clean too, and ranking cannot tell that from the true repair.
  std::vector<Candidate> clean;
  for (const TrackReading& r : readings) {
    std::vector<Candidate> more = CleanEdits(r);
    clean.insert(clean.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  if (clean.empty()) return std::nullopt;
  const std::string& text = clean.front().track.reading.text;
  const bool oneText = std::all_of(clean.begin(), clean.end(),
                                   [&](const Candidate& c) { return c.track.reading.text == text; });
  if (!oneText) return std::nullopt;  // several clean tracks: nothing to tell them apart
  return std::move(clean.front().track);
}

}  // namespace decode
