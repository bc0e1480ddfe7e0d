#include "tui/commands/density_dialog.h"
#include "tui/commands/prompt.h"

#include <array>

#include "tui/kit/edit_integer.h"
#include "tui/kit/pick_list.h"
#include "tui/screen/main_screen.h"
#include "tui/screen/palette.h"

namespace commands {
namespace {

struct Density {
  const char* text;
  int16_t bitCount;
  int16_t lowestBpi;  // the item opens for a bpi from here up to the next item's
};

constexpr std::array<Density, 5> kDensities = {{
    {" 60 BpI (200 Bits)", 200, 50},
    {" 75 BpI (250 Bits)", 250, 66},
    {"100 BpI (335 Bits)", 333, 89},
    {"150 BpI (500 Bits)", 500, 121},
    {"210 BpI (700 Bits)", 700, 180},
}};
constexpr int16_t kHighestBpi = 250;
constexpr int kUsualItem = 2;

}  // namespace

std::string DensityItemText(int item) {
  if (item >= 1 && item <= static_cast<int>(kDensities.size())) return kDensities[item - 1].text;
  return "Eigener Wert...";
}

int16_t DensityBitCount(int item) { return kDensities[item - 1].bitCount; }

int InitialDensityItem(int16_t bpi) {
  if (bpi < kDensities.front().lowestBpi || bpi > kHighestBpi) return kUsualItem;
  int item = 1;
  while (item < static_cast<int>(kDensities.size()) && bpi >= kDensities[item].lowestBpi) ++item;
  return item;
}

void DensityDialog(const Io& io, model::PickListState& pick, int16_t bpi, model::CardRecord& record) {
  int choice = InitialDensityItem(bpi);
  if (!kit::PickList(io.console, pick, DensityItemText, kDensityItems, {31, 6, 50, 15, true}, screen::pickColours,
                     "Schreibdichte", choice) ||
      pick.pickExitCommand != kit::kPickSelected)
    return;
  if (choice != kCustomDensityItem) {
    record.bitCount = DensityBitCount(choice);
    return;
  }
  ShowPrompt(io, "Anzahl Bits:", false);
  const kit::EditFlags flags{.forceUpperCase = true, .cursorAtEnd = false, .insertMode = false, .clearOnFirstChar = true};
  kit::EditInteger(io.console, "", {2, 15, 3, screen::kPromptLineEdit}, 1, 999, flags, record.bitCount);
}

}  // namespace commands
