#include "app/analyzer_main.h"

#include "app/dispatch.h"
#include "app/refresh.h"
#include "commands/prompt.h"
#include "screen/decoded_display.h"
#include "screen/main_screen.h"
#include "storage/settings_file.h"

namespace app {

void StartUp(commands::Analyzer& a) {
  kit::TextScreen& s = a.screen;
  a.settings = storage::LoadSettings();
  a.activeDataPort = a.settings.dataPort;
  a.activeStatusPort = a.settings.statusPort;
  a.pick = kit::PickListState{};  // type-ahead search on
  a.recordFileName = "CARD.DAT";
  s.ClearWindow();
  s.frameChars = {0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA};
  s.textAttr = screen::kWhiteOnBlue;
  s.DrawFrame(1, 1, 80, 3, screen::kFrameAttr, screen::kFrameAttr, "Magnetkarten-Analyzer");
  a.console.MouseShow();
  a.console.CursorHidden();
  a.view = model::ViewOptions{};
  model::InitBufferBank(a.bank);
  a.currentBuffer = 0;
  a.format = model::DecodeFormat{};
  a.decoded = model::DecodedTrack{};
  SelectFormat(a);
  screen::ShowRuler(a.screen);
  s.ClearWindow();
  screen::ShowBitField(a.screen, a.current());
  screen::SelectDataWindow(a.screen);
  s.ClearWindow();
  screen::ShowDecoded(a.screen, a.current().bitsPerChar, a.format, a.decoded);
  ShowStatus(a);
}

void MainLoopPass(commands::Analyzer& a) {
  commands::ShowPrompt(a, kMainPrompt, false);
  a.lastKey = ' ';
  while (!a.console.KeyWaiting() && !a.console.MouseButtonDown(1)) a.console.Idle();
  if (a.console.MouseButtonDown(1)) {
    MouseDispatch(a);
  } else {
    a.lastKey = static_cast<char>(a.console.ReadKeyCode());
    a.dispatchKey = static_cast<uint8_t>(a.lastKey);
    DispatchCommand(a);
  }
}

int AnalyzerMain(commands::Analyzer& a) {
  StartUp(a);
  do {
    MainLoopPass(a);
  } while (a.lastKey != 'q');
  kit::TextScreen& s = a.screen;
  s.SetWindow(1, 1, 80, 25);
  s.textAttr = screen::kWhiteOnBlack;
  s.ClearWindow();
  a.port.WriteData(a.activeDataPort, 0);
  return 0;
}

}  // namespace app
