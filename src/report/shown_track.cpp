#include "report/shown_track.h"

#include <algorithm>

#include "decode/digit_runs.h"
#include "decode/pan.h"

namespace report {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Hides a number's middle digits; positions are its digits' places in the text.
void HideMiddle(const std::vector<size_t>& positions, std::vector<bool>& hidden) {
  const auto [from, to] = decode::HiddenDigits(positions.size());
  for (size_t i = from; i < to; ++i) hidden[positions[i]] = true;
}

std::vector<size_t> Places(size_t offset, size_t length) {
  std::vector<size_t> places(length);
  for (size_t i = 0; i < length; ++i) places[i] = offset + i;
  return places;
}

// A track of no known layout: runs of digits with single blanks between them.
void HideLooseNumbers(const std::string& text, std::vector<bool>& hidden) {
  std::vector<size_t> run;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && IsDigit(text[i])) {
      run.push_back(i);
      continue;
    }
    const bool blankInRun = i + 1 < text.size() && text[i] == ' ' && !run.empty() && IsDigit(text[i + 1]);
    if (blankInRun) continue;
    if (run.size() >= decode::kCardNumberMin) HideMiddle(run, hidden);
    run.clear();
  }
}

// A layout's card number, and the same digits wherever else they stand (a
// name field may repeat the number).
void HideCardNumbers(const TrackResult& track, std::vector<bool>& hidden) {
  const std::string& text = track.reading.text;
  for (const decode::TextSpan& span : track.fields.cardNumbers) {
    HideMiddle(Places(span.offset, span.length), hidden);
    const std::string number = text.substr(span.offset, span.length);
    for (size_t at = text.find(number); at != std::string::npos; at = text.find(number, at + 1)) {
      if (at != span.offset) HideMiddle(Places(at, number.size()), hidden);
    }
  }
}

// On a track that fails its checks: where what could be a card number stops
// being shown, just after its sixth digit (a misread digit right after them
// would still tell nearly all of itself); the text's size if there is none.
size_t DoubtfulFrom(const std::string& text) {
  int digits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsDigit(text[i]) && ++digits == 6) return i + 1;
  }
  return text.size();
}

bool FailsChecks(const decode::TrackReading& r) {
  return r.status != decode::TrackStatus::Ok && r.status != decode::TrackStatus::NoData;
}

std::vector<bool> HiddenChars(const TrackResult& track) {
  const std::string& text = track.reading.text;
  std::vector<bool> hidden(text.size(), false);
  if (track.fields.layout) {
    HideCardNumbers(track, hidden);
  } else {
    HideLooseNumbers(text, hidden);
  }
  if (FailsChecks(track.reading)) {
    // The end sentinel itself tells nothing.
    const size_t end = text.ends_with('?') ? text.size() - 1 : text.size();
    for (size_t i = DoubtfulFrom(text); i < end; ++i) hidden[i] = true;
  }
  return hidden;
}

std::vector<bool> HiddenCells(const TrackResult& track, const std::vector<bool>& chars) {
  const decode::TrackReading& r = track.reading;
  if (r.status == decode::TrackStatus::NoStartSentinel) return decode::DigitRunCells(track.cells.Values());
  const int count = static_cast<int>(track.cells.cells.size());
  std::vector<bool> hidden(track.cells.cells.size(), false);
  const int margin = static_cast<int>(track.repairs.size());
  // Behind a doubtful track's hidden text, its LRC and whatever follows go too.
  const size_t tailFrom = FailsChecks(r) ? DoubtfulFrom(r.text) : r.text.size();
  for (size_t k = 0; k < chars.size(); ++k) {
    if (!chars[k]) continue;
    // The character's cells in reading order, then in the input's own order.
    const int first = r.cells.decodeStart + static_cast<int>(k) * r.bitsPerChar - margin;
    const int last = k >= tailFrom ? count - 1 : first + r.bitsPerChar - 1 + 2 * margin;
    for (int i = std::max(first, 0); i <= last; ++i) {
      const int cell = r.direction == decode::Direction::Forward ? i : count - 1 - i;
      if (cell >= 0 && cell < count) hidden[static_cast<size_t>(cell)] = true;
    }
  }
  return hidden;
}

}  // namespace

namespace {

// What is hidden is what the document hid; nothing more can be shown.
ShownTrack ShowDocumented(const TrackResult& track) {
  ShownTrack shown;
  shown.text = track.reading.text;
  shown.cells = track.documented->cells;
  for (char c : shown.text) shown.hiddenChars.push_back(c == '*');
  for (char c : shown.cells) shown.hiddenCells.push_back(c == '*');
  for (const decode::CardField& field : track.fields.fields) shown.fieldValues.push_back(field.value);
  shown.cardNumberLuhnOk = track.documented->luhnOk;
  return shown;
}

bool CardNumberLuhnOk(const decode::CardFields& fields) {
  return std::any_of(fields.fields.begin(), fields.fields.end(), [](const decode::CardField& f) {
    return f.meaning->role == decode::FieldRole::CardNumber && decode::LuhnOk(f.value);
  });
}

}  // namespace

ShownTrack ShowTrack(const TrackResult& track, bool showPan) {
  if (track.documented) return ShowDocumented(track);
  ShownTrack shown;
  shown.cardNumberLuhnOk = CardNumberLuhnOk(track.fields);
  shown.text = track.reading.text;
  for (const flux::RecoveredCell& cell : track.cells.cells) shown.cells += cell.value ? '1' : '0';
  shown.hiddenChars = showPan ? std::vector<bool>(shown.text.size(), false) : HiddenChars(track);
  shown.hiddenCells = showPan ? std::vector<bool>(track.cells.cells.size(), false) : HiddenCells(track, shown.hiddenChars);
  for (size_t i = 0; i < shown.text.size(); ++i) {
    if (shown.hiddenChars[i]) shown.text[i] = '*';
  }
  for (size_t i = 0; i < shown.cells.size(); ++i) {
    if (shown.hiddenCells[i]) shown.cells[i] = '*';
  }
  for (const decode::CardField& field : track.fields.fields) {
    std::string value = field.value;
    for (size_t i = 0; i < value.size() && field.offset + i < shown.text.size(); ++i) {
      if (shown.hiddenChars[field.offset + i]) value[i] = '*';
    }
    shown.fieldValues.push_back(std::move(value));
  }
  return shown;
}

}  // namespace report
