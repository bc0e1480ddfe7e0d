#include "commands/char_editors.h"

#include <algorithm>
#include <string>
#include <vector>

#include "decode/char_decoding.h"
#include "decode/char_encoding.h"
#include "kit/edit_string.h"
#include "screen/main_screen.h"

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
int16_t StoredCode(const commands::Analyzer& a, int value) {
  const int bitsPerChar = a.current().bitsPerChar;
  if (!a.format.parityCheck || bitsPerChar < 1 || bitsPerChar > 16) return static_cast<int16_t>(value);
  const int dataMask = (1 << (bitsPerChar - 1)) - 1;
  const int data = value & dataMask;
  return static_cast<int16_t>(data | (decode::EvenParity(static_cast<int16_t>(data)) << (bitsPerChar - 1)));
}

// Writes the edited characters from decodeStart on, as many as fit in the
// record, in the order the text shows them along the track: from the window's
// start with forwardDirection on, from its end back with it off (so an
// unchanged text leaves the characters where they were). decodeEnd moves to
// the last grid position written.
void WriteCharacters(commands::Analyzer& a, const std::vector<int>& values) {
  model::CardRecord& r = a.current();
  const int n = std::min<int>(static_cast<int>(values.size()), CharactersThatFit(r.decodeStart, r.bitsPerChar));
  if (n == 0) return;
  for (int j = 0; j < n; ++j) {
    const int k = a.view.forwardDirection ? j : n - 1 - j;
    const int position = r.decodeStart + r.bitsPerChar * k;
    if (position >= 0) decode::CharToBits(r, a.view, position, StoredCode(a, values[j]));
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
void EditTrack(commands::Analyzer& a, std::string text, int row, bool forceUpperCase, ValuesOf valuesOf) {
  const kit::EditFlags flags{.forceUpperCase = forceUpperCase};
  const bool escaped =
      kit::EditString(a.console, "", row, 1, kFieldLength, screen::kWhiteOnBlue, screen::kTrackFieldAttr, screen::kTrackControlAttr, flags, text);
  if (!escaped) WriteCharacters(a, valuesOf(text));
  a.lastKey = ' ';
  RepairWindow(a.current());
}

int HexDigitValue(char c) {
  int v = static_cast<uint8_t>(c) - 48;
  return v > 9 ? v - 7 : v;
}

}  // namespace

void EditChars(commands::Analyzer& a) {
  const uint8_t offset = a.format.charOffset;
  std::string text;
  for (int k = 0; k < a.decoded.charCount; ++k) text += static_cast<char>(offset + a.decoded.chars[k]);
  EditTrack(a, text, screen::kDecodedCharsRow, a.current().bitsPerChar < 8, [offset](const std::string& edited) {
    std::vector<int> values;
    for (char c : edited) values.push_back(static_cast<uint8_t>(c) - offset);
    return values;
  });
}

void EditHex(commands::Analyzer& a) {
  std::string text;
  for (int k = 0; k < a.decoded.charCount; ++k) text += screen::HexText(a.current().bitsPerChar, a.decoded.chars[k]);
  const size_t digits = a.current().bitsPerChar > 4 ? 2 : 1;
  EditTrack(a, text, screen::kRawCodesRow, true, [digits](const std::string& edited) {
    std::vector<int> values;
    for (size_t p = 0; p + digits <= edited.size(); p += digits) {
      int value = 0;
      for (size_t d = 0; d < digits; ++d) value = 16 * value + HexDigitValue(edited[p + d]);
      values.push_back(value);
    }
    return values;
  });
}

}  // namespace commands
