#include "platform/glyph_map.h"

#include <string_view>

#include "tui/kit/cp437.h"

namespace platform {
namespace {

// VT100 line-drawing letters for CP437 0xB3..0xDA; single and double lines
// alike, since the line-drawing set has only single ones.
// l upper left, k upper right, m lower left, j lower right, q horizontal,
// x vertical, t/u tees pointing right/left, w/v tees pointing down/up, n cross.
constexpr std::string_view kBoxLetters =
    "xuuukkux"   // B3..BA
    "kjjjkmvw"   // BB..C2
    "tqnttmlv"   // C3..CA
    "wtqnvvww"   // CB..D2
    "mmllnnjl";  // D3..DA

}  // namespace

NarrowGlyph NarrowGlyphFor(uint8_t cp437) {
  if (cp437 >= 0xB3 && cp437 <= 0xDA) return {kBoxLetters[cp437 - 0xB3], true};
  if (cp437 >= 0xB0 && cp437 <= 0xB2) return {'a', true};  // shades: checker board
  if (cp437 == 0xDB) return {'0', true};                   // full block
  return {kit::Cp437ToAscii(cp437), false};
}

}  // namespace platform
