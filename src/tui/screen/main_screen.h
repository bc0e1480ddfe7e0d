#pragma once
// The fixed layout of the main screen: prompt line, ruler, bit field, key bar,
// status line and comment line, and the two window selectors. Each function
// draws what it is given and changes nothing but the screen.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tui/kit/text_screen.h"
#include "model/card_record.h"
#include "model/decode_format.h"
#include "model/view_options.h"
#include "tui/screen/geometry.h"
#include "tui/screen/palette.h"

namespace screen {

void SelectBitFieldWindow(kit::TextScreen& s);
void SelectDataWindow(kit::TextScreen& s);
// Select the region and blank it; the region stays selected.
void ClearBitField(kit::TextScreen& s);
void ClearDataWindow(kit::TextScreen& s);

// Clears the prompt line and writes text (CP437, at most 78 characters) from
// column 2. The prompt-line window stays selected.
void ShowPrompt(kit::TextScreen& s, std::string_view text);

// A number edited on the prompt line shown again from its field's column
// (absolute), with blanks over what a longer number left; the prompt line's
// window must be selected.
void ShowPromptNumber(kit::TextScreen& s, int col, int16_t value);

// Where a note after the prompt's text begins: one blank behind the text's
// last character (absolute column).
int PromptNoteColumn(const kit::TextScreen& s);
// Writes note from column on to the prompt line's end, blanks behind it.
void ShowPromptNote(kit::TextScreen& s, int column, std::string_view note);

void ShowRuler(kit::TextScreen& s);

// A bit as a card read takes it or the bit editor stores it: one digit at the
// cursor, in the window the command selected. Inline: the read calls it from
// its sampling loop.
inline void EchoBit(kit::TextScreen& s, uint8_t bit) { s.WriteChar(static_cast<uint8_t>('0' + bit)); }
void ShowBitField(kit::TextScreen& s, const model::CardRecord& record);

// A write's loop counts, shown on the bit field's last row with blanks behind
// them (shorter figures than the last ones shown keep none of their digits).
struct LoopCountsView {
  int32_t startPulseLoops;
  int16_t bit0Loops;
  int16_t bit1Loops;
};
void ShowLoopCounts(kit::TextScreen& s, const LoopCountsView& counts);

// One function key's label on the key bar, and the room each key has there.
struct KeyBarSlot {
  std::string_view text;
  uint8_t attr = kKeyBarLabel;
};
using KeyBarSlots = std::array<KeyBarSlot, 10>;
inline constexpr int kKeyBarSlotWidth = 8;

// What the key bar, status line and comment line show.
struct StatusView {
  const model::CardRecord& record;
  int bufferNumber;
  const KeyBarSlots& keyBar;
  const model::DecodedTrack& decoded;
  int16_t bpi;
  uint8_t lastCode;  // the code of the last command, shown at the line's end
};
void ShowStatus(kit::TextScreen& s, const StatusView& status);

// One upper-case hex digit for 4 or fewer bits per character, else two.
std::string HexText(int16_t bitsPerChar, uint8_t value);

}  // namespace screen
