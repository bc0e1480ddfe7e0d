#pragma once
// "c": a record's bit count from a write density, or typed.

#include <cstdint>
#include <string>

#include "tui/commands/io.h"
#include "model/card_record.h"
#include "model/pick_list_state.h"

namespace commands {

inline constexpr int kDensityItems = 6;
inline constexpr int kCustomDensityItem = 6;

// " 60 BpI (200 Bits)" ... "210 BpI (700 Bits)", "Eigener Wert...".
std::string DensityItemText(int item);

// The bit count an item 1..5 sets (item 3 gives 333, which makes 100 BpI).
int16_t DensityBitCount(int item);

// The item the list opens on for a density figure.
int InitialDensityItem(int16_t bpi);

// The list "Schreibdichte", opened on the item of the record's density figure
// bpi; a density sets bitCount, "Eigener Wert..." asks for 1..999 on the
// prompt line. Esc anywhere changes nothing.
void DensityDialog(const Io& io, model::PickListState& pick, int16_t bpi, model::CardRecord& record);

}  // namespace commands
