/*
 * Turns terminal key events into the one-byte codes of ReadKeyCode, holding an extended key's scan
 * code over to the next call.
 */
#include "tui/kit/console.h"

#include "tui/kit/keys.h"
#include "tui/kit/program_exit.h"

namespace kit {

uint8_t Console::ReadKeyCode() {
  if (keptScanCode_ >= 0) {
    auto scan = static_cast<uint8_t>(keptScanCode_);
    keptScanCode_ = -1;
    return scan;
  }
  while (!terminal_.KeyAvailable()) terminal_.Idle();
  int code = terminal_.TakeKey();
  if (code & key::kExtendedFlag) {
    keptScanCode_ = code & 0xFF;
    return key::kExtended;
  }
  if (code == key::kCtrlC && breakCheck) {
    terminal_.FlushKeys();
    screen_.WriteText("^C\r\n");
    // Shown before the throw, since unwinding leaves this function without another idle pass.
    terminal_.Present();
    throw ProgramExit{255};
  }
  return static_cast<uint8_t>(code);
}

bool Console::KeyWaiting() { return keptScanCode_ >= 0 || terminal_.KeyAvailable(); }

}  // namespace kit

