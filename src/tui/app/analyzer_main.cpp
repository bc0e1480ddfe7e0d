#include "tui/app/analyzer_main.h"

#include "tui/app/bindings.h"
#include "tui/app/dispatch.h"
#include "tui/app/refresh.h"
#include "tui/commands/prompt.h"
#include "tui/screen/decoded_display.h"
#include "tui/screen/main_screen.h"
#include "storage/settings_file.h"

namespace app {

void StartUp(model::Session& session, const commands::Io& io) {
  kit::TextScreen& s = io.screen;
  session.settings = storage::LoadSettings();
  session.ports = {session.settings.dataPort, session.settings.statusPort};
  session.pick = model::PickListState{};  // type-ahead search on
  session.recordFile = model::RecordFileName{};
  s.ClearWindow();
  s.frameChars = {0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA};
  s.textAttr = screen::kWhiteOnBlue;
  s.DrawFrame(screen::kFirstCol, screen::kFirstRow, screen::kLastCol, screen::kTitleFrameBottom, screen::kFrameAttr,
              screen::kFrameAttr, "Magnetkarten-Analyzer");
  io.console.MouseShow();
  io.console.CursorHidden();
  session.view = model::ViewOptions{};
  model::InitBufferBank(session.bank);
  session.currentBuffer = 0;
  // The first screen shows the format and bpi but, before any command, no
  // decoded characters.
  const decode::RecordDecoding decoding = decode::DecodeForView(session.current(), session.view, {});
  session.decodeMemory = {.lastFormat = decoding.format};
  screen::ShowRuler(s);
  s.ClearWindow();
  screen::ShowBitField(s, session.current());
  screen::ClearDataWindow(s);
  screen::ShowDecoded(s, session.current().bitsPerChar, decoding.format, decoding.track);
  ShowStatus(session, decoding, s);
}

uint8_t MainLoopPass(model::Session& session, const commands::Io& io) {
  commands::ShowPrompt(io, MainPrompt(), false);
  while (!io.console.KeyWaiting() && !io.console.MouseButtonDown(1)) io.console.Idle();
  if (io.console.MouseButtonDown(1)) return MouseDispatch(session, io).answer.value_or(' ');
  const uint8_t code = io.console.ReadKeyCode();
  return DispatchCommand(session, io, code).answer.value_or(code);
}

int AnalyzerMain(model::Session& session, const commands::Io& io) {
  StartUp(session, io);
  while (MainLoopPass(session, io) != kQuitKey) {
  }
  kit::TextScreen& s = io.screen;
  s.SetWindow(screen::kFirstCol, screen::kFirstRow, screen::kLastCol, screen::kLastRow);
  s.textAttr = screen::kWhiteOnBlack;
  s.ClearWindow();
  io.port.WriteData(session.ports.dataPort, 0);
  return 0;
}

}  // namespace app
