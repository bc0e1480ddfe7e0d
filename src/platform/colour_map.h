#pragma once
// DOS text attributes as curses colours. The DOS palette orders its colours
// black, blue, green, cyan, red, magenta, brown, light grey; curses (ANSI)
// orders them black, red, green, yellow, blue, magenta, cyan, white.

#include <cstdint>

namespace platform {

// What the terminal can show.
enum class ColourDepth { kMonochrome, kEight, kSixteen };

// The curses colour number of a DOS colour 0..15. Bright DOS colours (8..15)
// give the bright curses colours 8..15.
short CursesColourForDos(int dosColour);

struct CellColours {
  short foreground = 0;  // curses colour numbers, unused when monochrome
  short background = 0;
  bool bold = false;
  bool reverse = false;
};

// The colours of an attribute byte: background in bits 4 to 6, foreground in
// bits 0 to 3; the blink bit is ignored. With eight colours a bright
// foreground becomes bold of its dark colour. Monochrome shows bright
// foregrounds bold and the light backgrounds (green, cyan, brown, light grey)
// reversed, so highlighted cells stay apart from plain ones.
CellColours ColoursForAttribute(uint8_t attr, ColourDepth depth);

}  // namespace platform
