/*
 * Splits a DOS attribute byte into its two colours and fits them to the terminal's depth: through
 * the DOS-to-ANSI table with eight or sixteen colours, through bold and reverse alone on
 * monochrome.
 */
#include "platform/colour_map.h"

#include <array>

namespace platform {

short CursesColourForDos(int dosColour) {
  // DOS black, blue, green, cyan, red, magenta, brown, grey -> ANSI numbers.
  static constexpr std::array<short, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  // The brightness bit is carried over and only the low three bits are looked up: 9 gives 4 + 8 =
  // 12.
  return static_cast<short>(kAnsi[dosColour & 7] + (dosColour & 8));
}

CellColours ColoursForAttribute(uint8_t attr, ColourDepth depth) {
  int foreground = attr & 0x0F;
  int background = (attr >> 4) & 0x07;
  bool bright = (foreground & 8) != 0;
  CellColours colours;
  switch (depth) {
    case ColourDepth::kSixteen:
      colours.foreground = CursesColourForDos(foreground);
      colours.background = CursesColourForDos(background);
      break;
    case ColourDepth::kEight:
      // Attribute 0x1E: foreground 14 & 7 = 6 gives colour 3 with bold, background 1 gives colour
      // 4.
      colours.foreground = CursesColourForDos(foreground & 7);
      colours.background = CursesColourForDos(background);
      colours.bold = bright;
      break;
    case ColourDepth::kMonochrome: {
      static constexpr std::array<bool, 8> kLightBackground = {false, false, true, true, false, false, true, true};
      colours.bold = bright;
      colours.reverse = kLightBackground[background];
      break;
    }
  }
  return colours;
}

}  // namespace platform
