#pragma once
// How a CP437 byte looks on a terminal without UTF-8: the frame and shade
// characters as the terminal's line drawing set, everything else as a
// readable ASCII stand-in.

#include <cstdint>

namespace platform {

struct NarrowGlyph {
  char ch;            // ASCII, or the VT100 letter of a line-drawing character
  bool lineDrawing;   // ch names a line-drawing character (curses NCURSES_ACS(ch))
};

NarrowGlyph NarrowGlyphFor(uint8_t cp437);

}  // namespace platform
