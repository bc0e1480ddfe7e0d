#include "tui/commands/char_editors.h"

#include <algorithm>
#include <string>
#include <vector>

#include "decode/char_decoding.h"
#include "decode/char_encoding.h"
#include "tui/kit/edit_string.h"
#include "tui/screen/main_screen.h"

namespace commands {
namespace {

constexpr int kFieldLength = 159;  // 160 cells: two full screen rows

// How many characters of bitsPerChar cells fit from start on before the end
// of the record (those before cell 0 included; they are skipped on writing).
int CharactersThatFit(int start, int bitsPerChar) {
  if (bitsPerChar <= 0) return 0;
  const int room = model::kCellCount - bitsPerChar - start;
  return room < 0 ? 0 : room / bitsPerChar + 1;
}

// The code as stored: in the parity formats the data bits with a freshly
// computed odd-parity bit on top. Only the data bits that are stored go into
// the parity, so a value out of the data range (a character below the format's
// offset, a 9-bit code shown as code + offset - 256, a too large hex value)
// still gets the parity that its stored bits need.
int16_t StoredCode(const model::DecodeFormat& format, int16_t bitsPerChar, int value) {
  if (!format.parityCheck || bitsPerChar < 1 || bitsPerChar > 16) return static_cast<int16_t>(value);
  const int dataMask = (1 << (bitsPerChar - 1)) - 1;
  const int data = value & dataMask;
  return static_cast<int16_t>(data | (decode::EvenParity(static_cast<int16_t>(data)) << (bitsPerChar - 1)));
}

// Writes the edited characters from decodeStart on, as many as fit in the
// record, in the order the text shows them along the track: from the window's
// start with forwardDirection on, from its end back with it off (so an
// unchanged text leaves the characters where they were). decodeEnd moves to
// the last grid position written.
void WriteCharacters(const model::ViewOptions& view, const model::DecodeFormat& format, const std::vector<int>& values,
                     model::CardRecord& r) {
  const int n = std::min<int>(static_cast<int>(values.size()), CharactersThatFit(r.decodeStart, r.bitsPerChar));
  if (n == 0) return;
  for (int j = 0; j < n; ++j) {
    const int k = view.forwardDirection ? j : n - 1 - j;
    const int position = r.decodeStart + r.bitsPerChar * k;
    if (position >= 0) decode::CharToBits(r, view, position, StoredCode(format, r.bitsPerChar, values[j]));
  }
  r.decodeEnd = static_cast<int16_t>(r.decodeStart + r.bitsPerChar * (n - 1));
}

// Raises bitCount so that the decode window's last character counts, never
// beyond the record's cells.
void RepairWindow(model::CardRecord& r) {
  if (r.decodeEnd > r.bitCount - r.bitsPerChar) {
    const int wanted = std::min(r.decodeEnd + r.bitsPerChar, model::kCellCount);
    r.bitCount = static_cast<int16_t>(std::max<int>(r.bitCount, wanted));
  }
}

// The steps both editors share: the edit itself, the write-back on Enter and
// the window repair in every case. valuesOf reads the accepted text.
template <typename ValuesOf>
void EditTrack(const Io& io, const model::ViewOptions& view, const model::DecodeFormat& format, std::string text,
               int row, bool forceUpperCase, ValuesOf valuesOf, model::CardRecord& record) {
  const kit::EditFlags flags{.forceUpperCase = forceUpperCase};
  const bool escaped = kit::EditString(io.console, "", {row, 1, kFieldLength, screen::kTrackEdit}, flags, text);
  if (!escaped) WriteCharacters(view, format, valuesOf(text), record);
  RepairWindow(record);
}

int HexDigitValue(char c) {
  int v = static_cast<uint8_t>(c) - 48;
  return v > 9 ? v - 7 : v;
}

}  // namespace

void EditChars(const Io& io, const model::ViewOptions& view, const decode::RecordDecoding& decoding,
               model::CardRecord& record) {
  const uint8_t offset = decoding.format.charOffset;
  const model::DecodedTrack& track = decoding.track;
  std::string text;
  for (int k = 0; k < track.charCount; ++k) text += static_cast<char>(offset + track.chars[k]);
  const auto valuesOf = [offset](const std::string& edited) {
    std::vector<int> values;
    for (char c : edited) values.push_back(static_cast<uint8_t>(c) - offset);
    return values;
  };
  EditTrack(io, view, decoding.format, text, screen::kDecodedCharsRow, record.bitsPerChar < 8, valuesOf, record);
}

void EditHex(const Io& io, const model::ViewOptions& view, const decode::RecordDecoding& decoding,
             model::CardRecord& record) {
  const model::DecodedTrack& track = decoding.track;
  std::string text;
  for (int k = 0; k < track.charCount; ++k) text += screen::HexText(record.bitsPerChar, track.chars[k]);
  const size_t digits = record.bitsPerChar > 4 ? 2 : 1;
  const auto valuesOf = [digits](const std::string& edited) {
    std::vector<int> values;
    for (size_t p = 0; p + digits <= edited.size(); p += digits) {
      int value = 0;
      for (size_t d = 0; d < digits; ++d) value = 16 * value + HexDigitValue(edited[p + d]);
      values.push_back(value);
    }
    return values;
  };
  EditTrack(io, view, decoding.format, text, screen::kRawCodesRow, true, valuesOf, record);
}

}  // namespace commands
