/*
 * Lets the user pick a port pair or edit the timing values, then saves the settings. The port
 * dialog changes the active ports first and copies them into the settings afterwards; the timing
 * dialog edits the settings directly and leaves the saving to its caller.
 */
#include "commands/port_dialog.h"

#include <cstdio>

#include "commands/prompt.h"

#include "kit/edit_integer.h"
#include "kit/edit_string.h"
#include "kit/pick_list.h"
#include "screen/main_screen.h"
#include "screen/palette.h"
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

// Shows a timing number again after its field, in the prompt line's window.
void ShowNumber(kit::TextScreen& s, int screenCol, int16_t value) {
  // The prompt window begins one column right of the screen's edge, so screen column 17 is window
  // column 16.
  s.textAttr = screen::kWhiteOnBlue;
  s.CursorTo(screenCol - 1, 1);
  s.WriteNumber(value);
  // The blanks wipe what a longer earlier entry left behind, as when 5 replaces -12.
  s.WriteText("   ");
}

}  // namespace

// Items count from 1: item 1 is table row 0, and a number outside the table gives the timing
// entry.
std::string PortItemText(int item) {
  if (item < 1 || item > static_cast<int>(model::portTable.size())) return "Timing...";
  const model::PortPair& pair = model::portTable[item - 1];
  // The name in a 9-column field, then the data register in hex: "LPT 1    $378".
  char text[32];
  std::snprintf(text, sizeof text, "%-9s$%X", pair.name, pair.dataPort);
  return text;
}

// A data port that is not in the table falls back to item 1.
int InitialPortItem(uint16_t dataPort) {
  for (size_t row = 0; row < model::portTable.size(); ++row)
    if (model::portTable[row].dataPort == dataPort) return static_cast<int>(row) + 1;
  return 1;
}

void PortDialog(commands::Analyzer& a) {
  int choice = InitialPortItem(a.settings.dataPort);
  if (kit::PickList(a.console, a.pick, PortItemText, kPortItems, 33, 6, 47, 15, true, screen::pickColours,
                    "Parameter", choice) &&
      a.pick.pickExitCommand == kit::kPickSelected) {
    if (choice == kTimingItem) {
      TimingDialog(a);
    } else {
      a.activeDataPort = model::portTable[choice - 1].dataPort;
      a.activeStatusPort = model::portTable[choice - 1].statusPort;
    }
  }
  // Reached after a cancelled list too: the settings then take over the ports in use, and the file
  // is written on each pass through the dialog.
  a.settings.dataPort = a.activeDataPort;
  a.settings.statusPort = a.activeStatusPort;
  const storage::FileResult saved = storage::SaveSettings(a.settings);
  if (!saved.ok)
    ShowPrompt(a, std::string(storage::kSettingsFileName) + " nicht geschrieben: " + storage::GermanReason(saved),
                       true);
}

void TimingDialog(commands::Analyzer& a) {
  kit::TextScreen& s = a.screen;
  ShowPrompt(a, "Timing-Faktor:       Korrektur:       Kommentar:", false);
  const kit::EditFlags flags{.forceUpperCase = true, .cursorAtEnd = false, .insertMode = false, .clearOnFirstChar = true};
  model::Settings& settings = a.settings;

  // The numbers are edited in the settings themselves, so an accepted value counts at once,
  // whatever happens in the later fields.
  kit::EditInteger(a.console, "", screen::kPromptRow, kFactorCol, kNumberLength, screen::kWhiteOnBlue,
                   screen::kEditFieldAttr, 1, 99, flags, settings.timingFactor);
  ShowNumber(s, kFactorCol, settings.timingFactor);

  kit::EditInteger(a.console, "", screen::kPromptRow, kCorrectionCol, kNumberLength, screen::kWhiteOnBlue,
                   screen::kEditFieldAttr, -99, 99, flags, settings.timingCorrection);
  ShowNumber(s, kCorrectionCol, settings.timingCorrection);

  // Unlike the numbers, the comment is edited in a copy, which Esc discards.
  std::string comment = settings.settingsComment;
  if (!kit::EditString(a.console, "", screen::kPromptRow, kCommentCol, kCommentLength, screen::kWhiteOnBlue,
                       screen::kEditFieldAttr, screen::kEditControlAttr, flags, comment))
    settings.settingsComment = comment;
}

}  // namespace commands
