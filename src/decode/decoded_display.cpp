#include "decode/decoded_display.h"

#include "screen/main_screen.h"

namespace decode {
namespace {

constexpr uint8_t kHeading = screen::kMagentaOnBlue;
constexpr uint8_t kNormal = screen::kWhiteOnBlue;
constexpr uint8_t kParityError = 0x2F;
constexpr uint8_t kOddCode = 0x1A;

// In ASCII mode the codes below 50 are shown as a dot.
uint8_t AsciiGlyph(uint8_t code) { return code < 50 ? '.' : code; }

}  // namespace

void ShowDecoded(core::Analyzer& a) {
  screen::SelectDataWindow(a);
  kit::TextScreen& s = a.screen;
  const model::DecodeFormat& f = a.format;
  const model::DecodedTrack& d = a.decoded;

  s.textAttr = kHeading;
  s.CursorTo(1, 1);
  s.WriteText("Dekodierung nach ");
  s.WriteNumber(a.current().bitsPerChar);
  s.WriteText(f.asciiMode ? "-Bit-ASCII " : "-Bit-ISO   ");
  s.WriteText("(Offset");
  s.WriteNumber(f.charOffset, 3);
  s.WriteLine("):");

  s.CursorTo(1, 2);
  s.textAttr = kNormal;
  for (int i = 0; i < d.charCount; ++i) {
    if (f.parityCheck) s.textAttr = d.parityError[i] ? kParityError : kNormal;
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
    s.textAttr = i % 2 == 0 ? kNormal : kOddCode;
    s.WriteText(screen::HexText(a, d.chars[i]));
  }
  s.textAttr = kNormal;
  s.WriteText("   ");
}

}  // namespace decode
