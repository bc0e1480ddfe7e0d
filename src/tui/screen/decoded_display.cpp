#include "tui/screen/decoded_display.h"

#include "tui/screen/main_screen.h"

namespace screen {
namespace {

constexpr uint8_t kHeading = kMagentaOnBlue;
constexpr uint8_t kNormal = kWhiteOnBlue;

// In ASCII mode the codes below 50 are shown as a dot.
uint8_t AsciiGlyph(uint8_t code) { return code < 50 ? '.' : code; }

}  // namespace

void ShowDecoded(kit::TextScreen& s, int16_t bitsPerChar, const model::DecodeFormat& f, const model::DecodedTrack& d) {
  SelectDataWindow(s);

  s.textAttr = kHeading;
  s.CursorTo(1, 1);
  s.WriteText("Dekodierung nach ");
  s.WriteNumber(bitsPerChar);
  // Both texts are 11 characters long, so the offset stands in the same column in either mode.
  s.WriteText(f.asciiMode ? "-Bit-ASCII " : "-Bit-ISO   ");
  s.WriteText("(Offset");
  s.WriteNumber(f.charOffset, 3);
  s.WriteLine("):");

  s.CursorTo(1, 2);
  s.textAttr = kNormal;
  for (int i = 0; i < d.charCount; ++i) {
    if (f.parityCheck) s.textAttr = d.parityError[i] ? kParityError : kNormal;
    // In ISO mode the offset turns a code into a character: code 5 with offset 48 gives 53, "5".
    s.WriteChar(f.asciiMode ? AsciiGlyph(d.chars[i]) : static_cast<uint8_t>(f.charOffset + d.chars[i]));
  }
  s.textAttr = kNormal;
  s.WriteText(" ");

  s.textAttr = kHeading;
  s.CursorTo(1, 4);
  s.WriteText("Rohdaten:");

  s.CursorTo(1, 5);
  s.textAttr = kNormal;
  for (int i = 0; i < d.charCount; ++i) {
    // The loop writes no separator, so alternating colours show where one code ends.
    s.textAttr = i % 2 == 0 ? kNormal : kOddCode;
    s.WriteText(HexText(bitsPerChar, d.chars[i]));
  }
  s.textAttr = kNormal;
  s.WriteText("   ");
}

}  // namespace screen
