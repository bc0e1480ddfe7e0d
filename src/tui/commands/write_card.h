#pragma once
// Writing the current record onto a card pulled by hand through the writer:
// F2F on data bit 0, timed from a start pulse measured on the status register.

#include <cstdint>
#include <optional>
#include <string>

#include "tui/commands/closing_key.h"
#include "tui/commands/io.h"
#include "model/card_record.h"
#include "model/settings.h"

namespace commands {

// The cell timing in counting-loop passes, worked out from the start pulse.
struct WriteTiming {
  int16_t cellDivisor = 0;
  int16_t bit0Loops = 0;
  int16_t bit1Loops = 0;
};

// cellDivisor := timingFactor * bpi div 20 + timingCorrection, in 16 bits.
// Returns the reason for refusing the write (German, CP437) when it is 0 or
// does not fit in 16 bits.
std::optional<std::string> CellDivisor(const model::Settings& settings, int16_t bpi, int16_t& cellDivisor);

// bit0Loops := startPulseLoops * 10 div cellDivisor + loopOffset, bit1Loops :=
// bit0Loops div 2 - 2. Returns the reason for refusing the write when
// bit0Loops does not fit in 16 bits or either count is not positive.
std::optional<std::string> LoopCounts(int32_t startPulseLoops, int16_t loopOffset, WriteTiming& timing);

// The whole command: prompt, start pulse, 8 lead-in cells and 1024 data
// cells of the record at density bpi, then the loop counts on the last row of
// the bit field. Returns the answer to the key wait of a message, if one was shown.
ClosingKey WriteCard(const Io& io, model::ActivePorts ports, const model::Settings& settings, int16_t bpi,
                     const model::CardRecord& record);

}  // namespace commands
