#pragma once
// The framed key summary of F1 and "h".

#include <span>
#include <string>
#include <string_view>

#include "tui/kit/text_screen.h"

namespace screen {

inline constexpr const char* kProgramName = "Magstripe Analyzer";
inline constexpr const char* kProgramVersion = MAGSTRIPE_VERSION;

// Shows the help over rows 4 to 25: the key summary lines (UTF-8), one per
// row from row 5, and the credit line naming the port.
void ShowHelp(kit::TextScreen& s, std::span<const std::string> lines, std::string_view portDescription);

// The credit line on row 24: program, version and what answers at the
// active port, at most 75 characters (CP437).
std::string HelpCreditLine(std::string_view portDescription);

}  // namespace screen
