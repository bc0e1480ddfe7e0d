#pragma once
// Reading a card from a clock-and-data reader on the status register.

#include "tui/commands/closing_key.h"
#include "tui/commands/io.h"
#include "model/card_record.h"
#include "model/decode_format.h"
#include "model/settings.h"
#include "model/view_options.h"

namespace commands {

// Clears the record, takes the swiped card's bits until a key is pressed (or
// 1024 bits are taken), returns that key as the answer and places the decode
// window by the sentinels of format under view.
ClosingKey ReadCard(const Io& io, model::ActivePorts ports, const model::ViewOptions& view,
                    const model::DecodeFormat& format, model::CardRecord& record);

// The sampling loop: one bit at every falling edge of the clock (bit 6), its
// value the data line (bit 7) as read, echoed into the selected window when echo is on.
void CaptureBits(const Io& io, model::ActivePorts ports, bool echo, model::CardRecord& record);

}  // namespace commands
