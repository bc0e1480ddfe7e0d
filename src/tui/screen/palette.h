#pragma once
// Every colour attribute of the program (background in the high nibble,
// foreground in the low one), named by what it colours.

#include <cstdint>

#include "tui/kit/edit_string.h"
#include "tui/kit/pick_list.h"

namespace screen {

inline constexpr uint8_t kWhiteOnBlack = 0x0F;
inline constexpr uint8_t kWhiteOnBlue = 0x1F;
inline constexpr uint8_t kMagentaOnBlue = 0x1D;
inline constexpr uint8_t kWhiteOnCyan = 0x3F;
inline constexpr uint8_t kBlueOnGrey = 0x71;

// The main frame and the help frame: light magenta on blue.
inline constexpr uint8_t kFrameAttr = 29;

// Key bar labels; F7's shows the logic in its colour.
inline constexpr uint8_t kKeyBarLabel = 0x3E;        // yellow on cyan
inline constexpr uint8_t kPositiveLogicLabel = 0x3C;  // light red on cyan
inline constexpr uint8_t kNegativeLogicLabel = 0x39;  // light blue on cyan
// Status line: the buffer number, the figures, the last command's code.
inline constexpr uint8_t kBufferNumber = 0x3E;  // yellow on cyan
inline constexpr uint8_t kStatusFigure = 0x7E;  // yellow on grey
inline constexpr uint8_t kLastCode = 0x7D;      // magenta on grey
// The decode window's cells in the bit field.
inline constexpr uint8_t kBitFieldHighlight = 0x3F;
// Bits typed into the bit field.
inline constexpr uint8_t kTypedBit = 0x31;  // blue on cyan

// The data window: characters with a parity error, every second raw code.
inline constexpr uint8_t kParityError = 0x2F;
inline constexpr uint8_t kOddCode = 0x1A;
// The help's credit line.
inline constexpr uint8_t kCredit = 0x1E;  // yellow on blue

// A field edited on the prompt or comment line, and control characters in it.
inline constexpr uint8_t kEditFieldAttr = kWhiteOnCyan;
inline constexpr uint8_t kEditControlAttr = 0x6F;  // white on brown
// The character and hex editors' two-row fields.
inline constexpr uint8_t kTrackFieldAttr = 0x71;    // blue on grey
inline constexpr uint8_t kTrackControlAttr = 0x61;  // blue on brown

// The three kinds of edited field: on the prompt line, behind "Kommentar: ",
// and the character and hex editors' rows.
inline constexpr kit::EditColours kPromptLineEdit = {kWhiteOnBlue, kEditFieldAttr, kEditControlAttr};
inline constexpr kit::EditColours kCommentEdit = {kMagentaOnBlue, kEditFieldAttr, kEditControlAttr};
inline constexpr kit::EditColours kTrackEdit = {kWhiteOnBlue, kTrackFieldAttr, kTrackControlAttr};

// Item text white on blue, frame and header light magenta on blue, highlight
// yellow on cyan.
inline constexpr kit::PickColours pickColours = {.item = 0x1F, .frame = 0x1D, .header = 0x1D, .highlight = 0x3E};

}  // namespace screen
