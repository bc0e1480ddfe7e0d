#pragma once
// The fixed layout of the main screen: prompt line, ruler, bit field, key bar,
// status line and comment line, and the two window selectors.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/analyzer.h"

namespace screen {

// Attributes of the main screen (background high nibble, foreground low).
inline constexpr uint8_t kWhiteOnBlack = 0x0F;
inline constexpr uint8_t kWhiteOnBlue = 0x1F;
inline constexpr uint8_t kMagentaOnBlue = 0x1D;
inline constexpr uint8_t kWhiteOnCyan = 0x3F;
inline constexpr uint8_t kBlueOnGrey = 0x71;

// A field edited on the prompt or comment line, and control characters in it.
inline constexpr uint8_t kEditFieldAttr = kWhiteOnCyan;
inline constexpr uint8_t kEditControlAttr = 0x6F;  // white on brown

inline constexpr int kBitFieldFirstRow = 5;
inline constexpr int kBitFieldRows = 12;
inline constexpr int kKeyBarRow = 17;

void SelectBitFieldWindow(core::Analyzer& a);
void SelectDataWindow(core::Analyzer& a);

// Clears the prompt line and writes text (CP437, at most 78 characters) from
// column 2; with waitKey it then reads a key into lastKey. The prompt-line
// window stays selected.
void ShowPrompt(core::Analyzer& a, std::string_view text, bool waitKey);

void ShowRuler(core::Analyzer& a);
void ShowBitField(core::Analyzer& a);
void ShowStatus(core::Analyzer& a);

// One upper-case hex digit when the current record has 4 or fewer bits per
// character, else two.
std::string HexText(const core::Analyzer& a, uint8_t value);

}  // namespace screen
