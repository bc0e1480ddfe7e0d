#include "tui/commands/port_dialog.h"

#include <cstdio>

#include "tui/commands/prompt.h"

#include "tui/kit/edit_integer.h"
#include "tui/kit/edit_string.h"
#include "tui/kit/pick_list.h"
#include "tui/screen/main_screen.h"
#include "tui/screen/palette.h"
#include "storage/file_messages.h"
#include "storage/settings_file.h"

namespace commands {
namespace {

// Field columns on the prompt line (screen row 2), behind their labels.
constexpr int kFactorCol = 17;
constexpr int kCorrectionCol = 34;
constexpr int kCommentCol = 51;
constexpr int kNumberLength = 3;
constexpr int kCommentLength = 20;

}  // namespace

std::string PortItemText(int item) {
  if (item < 1 || item > static_cast<int>(model::portTable.size())) return "Timing...";
  const model::PortPair& pair = model::portTable[item - 1];
  // The name in a 9-column field, then the data register in hex: "LPT 1    $378".
  char text[32];
  std::snprintf(text, sizeof text, "%-9s$%X", pair.name, pair.dataPort);
  return text;
}

int InitialPortItem(uint16_t dataPort) {
  for (size_t row = 0; row < model::portTable.size(); ++row)
    if (model::portTable[row].dataPort == dataPort) return static_cast<int>(row) + 1;
  return 1;
}

ClosingKey PortDialog(const Io& io, model::PickListState& pick, model::ActivePorts& ports, model::Settings& settings) {
  int choice = InitialPortItem(settings.dataPort);
  if (kit::PickList(io.console, pick, PortItemText, kPortItems, {33, 6, 47, 15, true}, screen::pickColours,
                    "Parameter", choice) &&
      pick.pickExitCommand == kit::kPickSelected) {
    if (choice == kTimingItem) {
      TimingDialog(io, settings);
    } else {
      ports = {model::portTable[choice - 1].dataPort, model::portTable[choice - 1].statusPort};
    }
  }
  settings.dataPort = ports.dataPort;
  settings.statusPort = ports.statusPort;
  const storage::FileResult saved = storage::SaveSettings(settings);
  if (!saved.ok)
    return ShowPrompt(io, std::string(storage::kSettingsFileName) + " nicht geschrieben: " + storage::GermanReason(saved),
                       true);
  return {};
}

void TimingDialog(const Io& io, model::Settings& settings) {
  kit::TextScreen& s = io.screen;
  ShowPrompt(io, "Timing-Faktor:       Korrektur:       Kommentar:", false);
  const kit::EditFlags flags{.forceUpperCase = true, .cursorAtEnd = false, .insertMode = false, .clearOnFirstChar = true};

  kit::EditInteger(io.console, "", {screen::kPromptRow, kFactorCol, kNumberLength, screen::kPromptLineEdit}, 1, 99,
                   flags, settings.timingFactor);
  screen::ShowPromptNumber(s, kFactorCol, settings.timingFactor);

  kit::EditInteger(io.console, "", {screen::kPromptRow, kCorrectionCol, kNumberLength, screen::kPromptLineEdit}, -99,
                   99, flags, settings.timingCorrection);
  screen::ShowPromptNumber(s, kCorrectionCol, settings.timingCorrection);

  std::string comment = settings.settingsComment;
  if (!kit::EditString(io.console, "", {screen::kPromptRow, kCommentCol, kCommentLength, screen::kPromptLineEdit},
                       flags, comment))
    settings.settingsComment = comment;
}

}  // namespace commands
