#pragma once
// The framed key summary of F1 and "h".

#include "core/analyzer.h"

namespace screen {

inline constexpr const char* kProgramName = "Magstripe Analyzer";
inline constexpr const char* kProgramVersion = "1.0";

// Shows the help over rows 4 to 25, waits for a key (kept in lastKey) and
// clears the bit field and data window for the redraw that follows.
void ShowHelp(core::Analyzer& a);

// The credit line on row 24: program, version and what answers at the
// active port, at most 75 characters (CP437).
std::string HelpCreditLine(const core::Analyzer& a);

}  // namespace screen
