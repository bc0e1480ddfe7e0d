#pragma once
// The data window: format heading, decoded characters with parity errors
// marked, raw codes in hex.

#include "core/analyzer.h"

namespace decode {

void ShowDecoded(core::Analyzer& a);

}  // namespace decode
