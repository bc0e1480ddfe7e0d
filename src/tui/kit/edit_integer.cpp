/*
 * Edits a 16-bit integer as text. EditInteger hands the number's decimal text to EditString,
 * passes what Enter returns to ParseInteger and loops until the result is in range. Only an
 * accepted number is written to value, so after Esc ShowValue can repaint the field from it.
 */
#include "tui/kit/edit_integer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace kit {
namespace {

// Takes bare digits without a sign. Returning as soon as value passes 0xFFFF also keeps the
// multiplication from overflowing on long input.
std::optional<long> Digits(std::string_view digits, int base) {
  if (digits.empty()) return std::nullopt;
  long value = 0;
  for (char c : digits) {
    int digit;
    if (std::isdigit(static_cast<unsigned char>(c)))
      digit = c - '0';
    else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
      digit = std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
    else
      return std::nullopt;
    value = value * base + digit;
    if (value > 0xFFFF) return std::nullopt;  // no 16-bit number, however it goes on
  }
  return value;
}

// The old value back in the field, as the line editor draws a field.
void ShowValue(TextScreen& screen, int row, int col, size_t promptLength, int maxLength, uint8_t fieldAttr,
               int16_t value) {
  std::string text = std::to_string(value);
  int offset = (row - 1) * kScreenCols + (col - 1) + static_cast<int>(promptLength);
  // The same clamp as in EditString, so the repaint covers the same length + 1 cells and blanks
  // out leftover typed characters.
  const int length = std::clamp(maxLength, 0, kMaxEditLength);
  for (int i = 0; i <= length; ++i, ++offset) {
    if (offset < 0 || offset >= kScreenCols * kScreenRows) continue;
    uint8_t ch = i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : ' ';
    screen.At(offset % kScreenCols + 1, offset / kScreenCols + 1) = {ch, fieldAttr};
  }
}

}  // namespace

std::optional<int16_t> ParseInteger(std::string_view text) {
  std::string trimmed = TrimBlanks(text);
  std::string_view t = trimmed;
  if (t.starts_with('$')) {
    auto value = Digits(t.substr(1), 16);
    if (!value) return std::nullopt;
    // $FFFF is 65535 here and becomes -1; $7FFF stays 32767.
    return static_cast<int16_t>(static_cast<uint16_t>(*value));
  }
  bool negative = false;
  if (t.starts_with('-') || t.starts_with('+')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  auto value = Digits(t, 10);
  if (!value) return std::nullopt;
  long signedValue = negative ? -*value : *value;
  // Digits lets 32768 through; it is refused here, while -32768 fits.
  if (signedValue < INT16_MIN || signedValue > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(signedValue);
}

bool EditInteger(Console& console, std::string_view prompt, const EditField& field, int16_t low, int16_t high,
                 const EditFlags& flags, int16_t& value) {
  std::string text = std::to_string(value);
  EditFlags current = flags;
  EditField numberField = field;
  numberField.colours.control = field.colours.field;
  for (;;) {
    if (EditString(console, prompt, numberField, current, text)) {
      // EditString's Esc restores the text this pass started with, which after a beep is the
      // refused input rather than value.
      ShowValue(console.screen(), field.row, field.col, prompt.size(), field.maxLength, field.colours.field, value);
      return true;
    }
    std::optional<int16_t> number = ParseInteger(text);
    if (number && (low == high || (*number >= low && *number <= high))) {
      value = *number;
      return false;
    }
    console.Beep();
    // Editing goes on where the typed text ends; it is no first key any more.
    current.clearOnFirstChar = false;
    current.cursorAtEnd = true;
  }
}

}  // namespace kit
