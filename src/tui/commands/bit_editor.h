#pragma once
// Typing 0 and 1 straight into the bit field.

#include "tui/commands/closing_key.h"
#include "tui/commands/io.h"
#include "model/card_record.h"

namespace commands {

// Stores each typed 0 or 1 in the record from the decode window's first cell
// on and echoes it, until Esc or Enter, which is returned as the code the
// status line shows. A digit whose cell would lie outside the record is
// ignored.
ClosingKey EditBits(const Io& io, model::CardRecord& record);

}  // namespace commands
