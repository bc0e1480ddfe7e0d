#include "tui/commands/read_card.h"
#include "tui/commands/prompt.h"

#include "decode/sentinels.h"
#include "tui/commands/port_claim.h"
#include "tui/commands/prompt_note.h"
#include "tui/kit/cp437.h"
#include "tui/screen/main_screen.h"

namespace commands {
namespace {

constexpr uint8_t kClockBit = 0x40;
constexpr uint8_t kDataBit = 0x80;

}  // namespace

ClosingKey ReadCard(const Io& io, model::ActivePorts ports, const model::ViewOptions& view,
                    const model::DecodeFormat& format, model::CardRecord& record) {
  {
    PortClaim claim(io, ports, slot::CardHandover::Use::kRead);
    if (!claim.claimed()) return claim.refusal();
    model::ClearRecord(record);
    ShowPrompt(io, kit::Cp437FromUtf8("Bitte Magnetkarte durchziehen und Taste drücken!"), false);
    screen::SelectBitFieldWindow(io.screen);
    CaptureBits(io, ports, view.echoBits, record);
  }
  const uint8_t answer = io.console.ReadKeyCode();
  decode::FindSentinels(record, view, format);
  return {.answer = answer};
}

void CaptureBits(const Io& io, model::ActivePorts ports, bool echo, model::CardRecord& record) {
  kit::TextScreen& s = io.screen;
  record.bits.fill(0);
  // Locals, so that nothing is fetched again after each call out of the loop.
  port::ParallelPort& port = io.port;
  PromptNote note(io);
  kit::KeyPoller keys(io.console, [&note] { note.Update(); });
  const uint16_t statusPort = ports.statusPort;
  uint8_t* const bits = record.bits.data();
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
      if (echo) screen::EchoBit(s, data);
    }
    previousClock = clock;
  } while (!keys.KeyWaiting() && count < model::kCellCount);
  record.bitCount = static_cast<int16_t>(count);
}

}  // namespace commands
