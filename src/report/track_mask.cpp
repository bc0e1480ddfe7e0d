/*
 * Works out which characters and cells of a track belong to hidden card number digits and replaces
 * them with '*'. HiddenChars is the base: HiddenCells maps its result back to the input's cells,
 * and the Shown functions apply these masks by index.
 */
#include "report/track_mask.h"

#include <algorithm>

#include "decode/pan.h"

namespace report {

std::vector<bool> HiddenChars(const TrackResult& track) {
  std::vector<bool> hidden(track.reading.text.size(), false);
  for (const decode::TextSpan& span : track.fields.cardNumbers) {
    // The range is half open and relative to the span: offset 1 with from 6 and to 12 hides
    // characters 7 to 12.
    const auto [from, to] = decode::HiddenDigits(span.length);
    for (size_t i = span.offset + from; i < span.offset + to && i < hidden.size(); ++i) hidden[i] = true;
  }
  return hidden;
}

std::vector<bool> HiddenCells(const TrackResult& track) {
  const int count = static_cast<int>(track.cells.size());
  std::vector<bool> hidden(track.cells.size(), false);
  const decode::TrackReading& r = track.reading;
  // One cell of margin per repair, on both sides. With decodeStart 10, 5 bits, k = 7 and one
  // repair, cells 44 to 50 are hidden instead of 45 to 49.
  const int margin = static_cast<int>(track.repairs.size());
  const std::vector<bool> chars = HiddenChars(track);
  for (size_t k = 0; k < chars.size(); ++k) {
    if (!chars[k]) continue;
    // The character's cells in reading order, then in the input's own order.
    const int first = r.cells.decodeStart + static_cast<int>(k) * r.bitsPerChar - margin;
    const int last = first + r.bitsPerChar - 1 + 2 * margin;
    for (int i = std::max(first, 0); i <= last; ++i) {
      // A reverse reading counts from the far end: of 200 cells, i = 44 is cell 155.
      const int cell = r.direction == decode::Direction::Forward ? i : count - 1 - i;
      if (cell >= 0 && cell < count) hidden[static_cast<size_t>(cell)] = true;
    }
  }
  return hidden;
}

std::string ShownText(const TrackResult& track, bool showPan) {
  std::string text = track.reading.text;
  if (showPan) return text;
  const std::vector<bool> hidden = HiddenChars(track);
  for (size_t i = 0; i < text.size(); ++i) {
    if (hidden[i]) text[i] = '*';
  }
  return text;
}

std::string ShownCells(const TrackResult& track, bool showPan) {
  std::string bits;
  for (uint8_t cell : track.cells) bits += cell ? '1' : '0';
  if (showPan) return bits;
  const std::vector<bool> hidden = HiddenCells(track);
  for (size_t i = 0; i < bits.size(); ++i) {
    if (hidden[i]) bits[i] = '*';
  }
  return bits;
}

std::string ShownValue(const decode::CardField& field, bool showPan) {
  if (showPan || field.meaning->role != decode::FieldRole::CardNumber) return field.value;
  return decode::MaskedPan(field.value);
}

}  // namespace report
