#include "commands/read_card.h"
#include "commands/prompt.h"

#include "decode/sentinels.h"
#include "commands/port_claim.h"
#include "commands/prompt_note.h"
#include "kit/cp437.h"
#include "screen/main_screen.h"

namespace commands {
namespace {

constexpr uint8_t kClockBit = 0x40;
constexpr uint8_t kDataBit = 0x80;

}  // namespace

ClosingKey ReadCard(commands::Analyzer& a) {
  {
    PortClaim claim(a, slot::CardHandover::Use::kRead);
    if (!claim.claimed()) return claim.refusal();
    model::ClearRecord(a.current());
    ShowPrompt(a, kit::Cp437FromUtf8("Bitte Magnetkarte durchziehen und Taste drücken!"), false);
    screen::SelectBitFieldWindow(a.screen);
    CaptureBits(a);
  }
  const uint8_t answer = a.console.ReadKeyCode();
  decode::FindSentinels(a.current(), a.view, a.format);
  return {.answer = answer};
}

void CaptureBits(commands::Analyzer& a) {
  model::CardRecord& r = a.current();
  kit::TextScreen& s = a.screen;
  s.textAttr = screen::kWhiteOnBlue;
  r.bits.fill(0);
  // Locals, so that nothing is fetched again after each call out of the loop.
  port::ParallelPort& port = a.port;
  PromptNote note(a);
  kit::KeyPoller keys(a.console, [&note] { note.Update(); });
  const uint16_t statusPort = a.activeStatusPort;
  const bool echo = a.view.echoBits;
  uint8_t* const bits = r.bits.data();
  int count = 0;
  bool previousClock = true;
  // The reader keeps its own time, so the section need not be cut per pass:
  // the keyboard is still looked at while it runs.
  TimedSection section(port);
  do {
    const uint8_t status = port.ReadStatus(statusPort);
    const bool clock = (status & kClockBit) != 0;
    if (previousClock && !clock) {
      const uint8_t data = (status & kDataBit) ? 1 : 0;
      bits[count++] = data;
      if (echo) s.WriteChar(static_cast<uint8_t>('0' + data));
    }
    previousClock = clock;
  } while (!keys.KeyWaiting() && count < model::kCellCount);
  r.bitCount = static_cast<int16_t>(count);
}

}  // namespace commands
