#pragma once
// The fixed layout of the main screen: prompt line, ruler, bit field, key bar,
// status line and comment line, and the two window selectors. Each function
// draws what it is given and changes nothing but the screen.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/text_screen.h"
#include "model/card_record.h"
#include "model/decode_format.h"
#include "model/view_options.h"
#include "screen/geometry.h"
#include "screen/palette.h"

namespace screen {


void SelectBitFieldWindow(kit::TextScreen& s);
void SelectDataWindow(kit::TextScreen& s);

// Clears the prompt line and writes text (CP437, at most 78 characters) from
// column 2. The prompt-line window stays selected.
void ShowPrompt(kit::TextScreen& s, std::string_view text);

void ShowRuler(kit::TextScreen& s);
void ShowBitField(kit::TextScreen& s, const model::CardRecord& record);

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
