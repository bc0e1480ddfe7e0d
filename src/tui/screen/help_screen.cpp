#include "tui/screen/help_screen.h"

#include "tui/kit/cp437.h"
#include "tui/screen/main_screen.h"

namespace screen {
namespace {

// One less than the text window's 76 columns: a character in its last
// column would scroll the window.
constexpr size_t kCreditRoom = 75;

// The help covers everything below the title frame.
constexpr int kHelpTop = kTitleFrameBottom + 1;

}  // namespace

std::string HelpCreditLine(std::string_view portDescription) {
  std::string line = std::string(kProgramName) + " " + kProgramVersion + "  -  Port: " + std::string(portDescription);
  if (line.size() > kCreditRoom) line.resize(kCreditRoom);
  return line;
}

void ShowHelp(kit::TextScreen& s, std::span<const std::string> lines, std::string_view portDescription) {
  s.DrawFrame(kFirstCol, kHelpTop, kLastCol, kLastRow, kFrameAttr, kFrameAttr, "Hilfe");
  s.textAttr = kWhiteOnBlue;
  s.SetWindow(kFirstCol + 1, kHelpTop + 1, kLastCol - 1, kLastRow - 1);
  s.ClearWindow();
  s.SetWindow(kFirstCol + 3, kHelpTop + 1, kLastCol - 1, kLastRow - 1);
  for (const std::string& line : lines) s.WriteLine(kit::Cp437FromUtf8(line));
  s.textAttr = kCredit;
  s.WriteText(HelpCreditLine(portDescription));
}

}  // namespace screen
