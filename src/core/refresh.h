#pragma once

#include "core/analyzer.h"

namespace core {

// The redraw after every command: format, bit field, decode, data window, status.
void RefreshAll(Analyzer& a);

// Clearing before or after a command: the bit field, the data window, or both.
void ClearBitField(Analyzer& a);
void ClearDataWindow(Analyzer& a);
void ClearBoth(Analyzer& a);

}  // namespace core
