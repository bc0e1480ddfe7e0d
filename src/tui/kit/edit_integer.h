#pragma once
// The integer field of the text-window kit: a number edited as text in the
// line editor, refused with a beep until it is a whole number in range.

#include <cstdint>
#include <optional>
#include <string_view>

#include "tui/kit/console.h"
#include "tui/kit/edit_string.h"

namespace kit {

// A whole number: blanks around it, an optional sign and decimal digits, or
// "$" and hexadecimal digits (up to $FFFF, taken as its 16-bit pattern).
// Nothing for an empty text or anything else.
std::optional<int16_t> ParseInteger(std::string_view text);

// Edits value in the field of EditString (same placement, keys and flags;
// characters below 32 in the field colour too, the control colour unused). Enter takes a whole number within
// low..high (any 16-bit number when low equals high) and returns false;
// otherwise it beeps and editing goes on with the typed text. Esc returns
// true and shows the old value again, which stays.
bool EditInteger(Console& console, std::string_view prompt, const EditField& field, int16_t low, int16_t high,
                 const EditFlags& flags, int16_t& value);

}  // namespace kit
