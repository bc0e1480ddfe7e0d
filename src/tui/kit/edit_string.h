#pragma once
// The kit's line editor: one text edited in a field at an absolute screen
// position, with the keys of a classic text-mode line editor.

#include <cstdint>
#include <string>
#include <string_view>

#include "tui/kit/console.h"

namespace kit {

// The four switches every caller sets before each edit.
struct EditFlags {
  bool forceUpperCase = false;   // typed letters become capitals (CP437 accented ones included)
  bool cursorAtEnd = false;      // start behind the text, else on its first character
  bool insertMode = false;       // start inserting, else overwriting
  bool clearOnFirstChar = false; // a character typed as the very first key empties the text first
};

// The attributes of an edited field: its prompt, its text, and characters
// below 32 shown in it.
struct EditColours {
  uint8_t prompt = 0;
  uint8_t field = 0;
  uint8_t control = 0;
};

// Where a field is edited and in which colours: the prompt at the absolute
// screen position (row, col), then maxLength + 1 cells of field.
struct EditField {
  int row = 1;
  int col = 1;
  int maxLength = 0;
  EditColours colours;
};

// The longest field the editor offers; a larger maxLength counts as this.
inline constexpr int kMaxEditLength = 254;

// Edits text (CP437, up to 255 characters) and returns escaped: true when the
// user abandoned the edit with Esc or Ctrl-C, false when he accepted with Enter.
//
// The prompt is written at the field's absolute screen position in its prompt
// colour, whatever window is set; the field of maxLength + 1 cells follows it
// in screen order (continuing at column 1 of the next row) in the field
// colour, characters below 32 shown as the letter of code + 64 in the control
// colour. Both stay on screen afterwards.
//
// Keys: Enter accepts; Esc and Ctrl-C abandon (text back to its start);
// Left, Right, Home, End; Ctrl-Left/Right by words; Backspace, Del; Ctrl-End
// deletes to the end, Ctrl-Home from the start to the cursor, Ctrl-Y all,
// Ctrl-T up to the next word; Ins toggles insert/overwrite; Ctrl-R restores
// the starting text; Ctrl-P takes the next key as a character, control codes
// included; codes 32..255 except 127 are characters; everything else is
// ignored. A longer text is cut to maxLength at the start.
//
// In every case the text is written back with leading and trailing blanks
// removed. The window, the cursor's position and visibility and the console's
// break check are as before when the editor returns; the mouse is not read.
bool EditString(Console& console, std::string_view prompt, const EditField& field, const EditFlags& flags,
                std::string& text);

// The text without leading and trailing blanks.
std::string TrimBlanks(std::string_view text);

}  // namespace kit
