#pragma once
// "p": the parallel port that reader and writer hang on, and the write
// timing; VORNIK.INI is rewritten whatever the user did.

#include <string>

#include "tui/commands/closing_key.h"
#include "tui/commands/io.h"
#include "model/pick_list_state.h"
#include "model/settings.h"

namespace commands {

inline constexpr int kPortItems = 4;
inline constexpr int kTimingItem = 4;

// "LPT 1    $378", "LPT 2    $278", "Hercules $3BC", "Timing...".
std::string PortItemText(int item);

// The item a data-register address opens on: its row of the port table, item 1 for any other.
int InitialPortItem(uint16_t dataPort);

// The list "Parameter"; a chosen port becomes the active pair, "Timing..."
// runs TimingDialog. Then the settings, with the active pair, are saved; a
// failure is reported on the prompt line with a key wait, whose answer is returned.
ClosingKey PortDialog(const Io& io, model::PickListState& pick, model::ActivePorts& ports, model::Settings& settings);

// Timing factor (1..99), correction (-99..99) and the settings comment,
// edited in turn on the prompt line; Esc keeps only that field's value.
void TimingDialog(const Io& io, model::Settings& settings);

}  // namespace commands
