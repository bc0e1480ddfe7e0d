#pragma once

#include "commands/analyzer.h"

namespace app {

// The format of the current record's bitsPerChar (any other value keeps the
// last one) and its density figure.
void SelectFormat(commands::Analyzer& a);

// The key bar, status line and comment line of the current state.
void ShowStatus(commands::Analyzer& a);

// The redraw after every command: format, bit field, decode, data window, status.
void RefreshAll(commands::Analyzer& a);

// Clearing before or after a command: the bit field, the data window, or both.
void ClearBitField(commands::Analyzer& a);
void ClearDataWindow(commands::Analyzer& a);
void ClearBoth(commands::Analyzer& a);

}  // namespace app
