#pragma once
// Reading a card from a clock-and-data reader on the status register.

#include "commands/analyzer.h"

namespace commands {

// Clears the current record, takes the swiped card's bits until a key is
// pressed (or 1024 bits are taken), keeps that key in lastKey and places the
// decode window by the sentinels.
void ReadCard(commands::Analyzer& a);

// The sampling loop: one bit at every falling edge of the clock (bit 6), its
// value the data line (bit 7) as read, echoed into the bit field.
void CaptureBits(commands::Analyzer& a);

}  // namespace commands
