#include "decode/track_reading.h"

#include <algorithm>
#include <tuple>

#include "decode/char_decoding.h"
#include "decode/format.h"
#include "decode/sentinels.h"
#include "model/view_options.h"

namespace decode {

const char* TrackStatusName(TrackStatus status) {
  switch (status) {
    case TrackStatus::Ok: return "ok";
    case TrackStatus::LrcError: return "lrc_error";
    case TrackStatus::ParityError: return "parity_error";
    case TrackStatus::NoEndSentinel: return "no_end_sentinel";
    case TrackStatus::NoStartSentinel: return "no_start_sentinel";
    case TrackStatus::NoData: break;
  }
  return "no_data";
}

namespace {

// Default view: first cell least significant, positive logic, track order.
const model::ViewOptions kView{};

// The cells below bitCount in reading order; those above are cleared so a
// reverse reading does not pick up what lies behind the track.
model::CardRecord InReadingOrder(const model::CardRecord& record, Direction direction) {
  if (direction == Direction::Forward) return record;
  model::CardRecord reversed = record;
  const int count = std::clamp<int>(record.bitCount, 0, model::kCellCount);
  reversed.bits.fill(0);
  std::reverse_copy(record.bits.begin(), record.bits.begin() + count, reversed.bits.begin());
  return reversed;
}

bool HasOneCell(const model::CardRecord& record) {
  const int count = std::clamp<int>(record.bitCount, 0, model::kCellCount);
  return std::any_of(record.bits.begin(), record.bits.begin() + count, [](uint8_t cell) { return cell == 1; });
}

// The character after the end sentinel holds the LRC of the window's data.
bool LrcFollows(const TrackReading& r) {
  const int16_t code = CharFromBits(r.cells, kView, r.cells.decodeEnd + r.bitsPerChar);
  if (!r.format.parityCheck) return (code & 0xFF) == r.decoded.lrc;
  const int16_t mask = static_cast<int16_t>(1 << (r.bitsPerChar - 1));
  const int16_t data = static_cast<int16_t>(code & (mask - 1));
  const bool parityOk = ((code & mask) != 0) == (EvenParity(data) == 1);
  return parityOk && data == r.decoded.lrc;
}

std::string ShownText(const model::DecodedTrack& decoded, const model::DecodeFormat& format) {
  std::string text;
  for (int k = 0; k < decoded.charCount; ++k) {
    const uint8_t code = decoded.chars[k];
    text += static_cast<char>(format.asciiMode ? code : static_cast<uint8_t>(format.charOffset + code));
  }
  return text;
}

// Arbitrary data, such as a transit or access card's own coding, holds a
// start sentinel's pattern at some width nearly always, and often an end
// sentinel's after it. So a start sentinel counts only when what is around
// it bears it out: a clean track with zeros round it (a chance track amid
// data, even one that passes its LRC, has data round it); or, where each character has a parity bit,
// zeros just before it (a track's lead-in, or the first cells read), and at
// least eight characters with at most one parity error among the twelve
// after it, since chance data fails about every second parity check. A track
// damaged or slipped further on still counts; a track read backwards keeps
// its characters' parity, but its chance start sentinel lies amid its data.
// Without a parity bit only a clean track tells a track from chance.
bool StartSentinelBorneOut(const TrackReading& r) {
  constexpr int kLeastChars = 8;
  constexpr int kCheckedChars = 12;
  constexpr int kLeadIn = 4;
  if (r.status == TrackStatus::Ok) return FramedByZeros(r, kLeadIn);
  if (r.status == TrackStatus::NoStartSentinel || !r.format.parityCheck) return false;
  if (r.decoded.charCount < kLeastChars) return false;
  const int startCell = std::clamp<int>(r.cells.decodeStart, 0, model::kCellCount);
  const auto start = r.cells.bits.begin() + startCell;
  if (std::any_of(start - std::min(startCell, kLeadIn), start, [](uint8_t cell) { return cell != 0; })) return false;
  const auto checkedErrors =
      std::count_if(r.parityErrors.begin(), r.parityErrors.end(), [](int k) { return k >= 1 && k <= kCheckedChars; });
  return checkedErrors <= 1;
}

// The cells alone: nothing of a chance coding is shown, and every such
// reading ties with the others so the ranking gives the cells in stripe order.
void WithoutStartSentinel(TrackReading& r) {
  r.status = TrackStatus::NoStartSentinel;
  r.decoded = model::DecodedTrack{};
  r.parityErrors.clear();
  r.lrcOk = false;
  r.text.clear();
}

}  // namespace

bool FramedByZeros(const TrackReading& r, int reach) {
  const auto zero = [](uint8_t cell) { return cell == 0; };
  const auto cells = r.cells.bits.begin();
  const int start = std::clamp<int>(r.cells.decodeStart, 0, model::kCellCount);
  const int after = std::clamp<int>(r.cells.decodeEnd + 2 * r.bitsPerChar, 0, model::kCellCount);
  const int end = std::clamp<int>(std::min<int>(r.cells.bitCount, after + reach), after, model::kCellCount);
  return std::all_of(cells + std::max(0, start - reach), cells + start, zero) && std::all_of(cells + after, cells + end, zero);
}

TrackReading ReadAs(const model::CardRecord& record, int16_t bitsPerChar, Direction direction) {
  TrackReading r;
  r.bitsPerChar = bitsPerChar;
  r.direction = direction;
  r.format = FormatFor(bitsPerChar, model::DecodeFormat{});
  r.cells = InReadingOrder(record, direction);
  r.cells.bitsPerChar = bitsPerChar;
  FindSentinels(r.cells, kView, r.format);
  r.decoded = DecodeTrack(r.cells, kView, r.format);
  r.text = ShownText(r.decoded, r.format);
  if (r.format.parityCheck) {
    for (int k = 0; k < r.decoded.charCount; ++k) {
      if (r.decoded.parityError[k]) r.parityErrors.push_back(k);
    }
  }
  const bool startFound = CharFromBits(r.cells, kView, r.cells.decodeStart) == r.format.startSentinel;
  const bool endFound = CharFromBits(r.cells, kView, r.cells.decodeEnd) == r.format.endSentinel;
  r.lrcOk = startFound && endFound && LrcFollows(r);
  if (!HasOneCell(record)) {
    r.status = TrackStatus::NoData;
  } else if (!startFound) {
    r.status = TrackStatus::NoStartSentinel;
  } else if (!endFound) {
    r.status = TrackStatus::NoEndSentinel;
  } else if (!r.parityErrors.empty()) {
    r.status = TrackStatus::ParityError;
  } else if (!r.lrcOk) {
    r.status = TrackStatus::LrcError;
  } else {
    r.status = TrackStatus::Ok;
  }
  return r;
}

bool RanksBefore(const TrackReading& a, const TrackReading& b) {
  auto key = [](const TrackReading& r) {
    const int count = std::max<int>(r.decoded.charCount, 0);
    const bool iso = r.bitsPerChar == 5 || r.bitsPerChar == 7;
    return std::make_tuple(static_cast<int>(r.status), -(count - 2 * static_cast<int>(r.parityErrors.size())),
                           !iso, r.direction == Direction::Reverse, r.bitsPerChar);
  };
  return key(a) < key(b);
}

TrackReading BestReading(const model::CardRecord& record, int width) {
  TrackReading best;
  bool first = true;
  for (int16_t bits = 4; bits <= 9; ++bits) {
    if (width != 0 && bits != width) continue;
    for (Direction direction : {Direction::Forward, Direction::Reverse}) {
      TrackReading r = ReadAs(record, bits, direction);
      if (r.status != TrackStatus::NoData && !StartSentinelBorneOut(r)) WithoutStartSentinel(r);
      if (first || RanksBefore(r, best)) best = std::move(r);
      first = false;
    }
  }
  return best;
}

model::CardRecord PlacedRecord(const model::CardRecord& cells) {
  model::CardRecord record = cells;
  record.bitsPerChar = BestReading(cells, 0).bitsPerChar;
  FindSentinels(record, kView, FormatFor(record.bitsPerChar, model::DecodeFormat{}));
  return record;
}

}  // namespace decode
