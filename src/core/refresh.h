#pragma once

#include "core/analyzer.h"

namespace core {

// The format of the current record's bitsPerChar (any other value keeps the
// last one) and its density figure.
void SelectFormat(Analyzer& a);

// The redraw after every command: format, bit field, decode, data window, status.
void RefreshAll(Analyzer& a);

// Clearing before or after a command: the bit field, the data window, or both.
void ClearBitField(Analyzer& a);
void ClearDataWindow(Analyzer& a);
void ClearBoth(Analyzer& a);

}  // namespace core
