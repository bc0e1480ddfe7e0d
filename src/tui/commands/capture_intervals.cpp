#include "tui/commands/capture_intervals.h"
#include "tui/commands/prompt.h"

#include <string>

#include "tui/commands/port_claim.h"
#include "tui/kit/cp437.h"
#include "tui/screen/main_screen.h"

namespace commands {
namespace {

constexpr uint8_t kFluxBit = 0x10;

}  // namespace

WaitEnd MeasureIntervals(const Io& io, model::ActivePorts ports, Intervals& intervals, int& intervalCount) {
  port::ParallelPort& port = io.port;
  const uint16_t statusPort = ports.statusPort;
  TimedSection section(port);
  intervalCount = 0;
  const uint8_t firstLevel = port.ReadStatus(statusPort) & kFluxBit;
  const WaitEnd waited = PollUntil(io, [&] { return (port.ReadStatus(statusPort) & kFluxBit) != firstLevel; });
  if (waited != WaitEnd::kDone) return waited;
  int16_t count = 0;
  do {
    count = 0;
    const uint8_t reference = port.ReadStatus(statusPort) & kFluxBit;
    uint8_t level = reference;
    while (level == reference && count < kIntervalTimeout) {
      ++count;
      level = port.ReadStatus(statusPort) & kFluxBit;
    }
    intervals[intervalCount++] = count;
  } while (intervalCount < kMaxIntervals && count < kIntervalTimeout);
  return WaitEnd::kDone;
}

ClosingKey CaptureIntervals(const Io& io, model::ActivePorts ports, model::CardRecord& record) {
  Intervals intervals{};
  int intervalCount = 0;
  WaitEnd waited;
  {
    PortClaim claim(io, ports, slot::CardHandover::Use::kRead);
    if (!claim.claimed()) return claim.refusal();
    waited = MeasureIntervals(io, ports, intervals, intervalCount);
  }
  if (waited == WaitEnd::kEscaped) {
    return ShowPrompt(io, kit::Cp437FromUtf8("Flussmessung abgebrochen..."), true);
  }
  if (waited == WaitEnd::kTimedOut) {
    return ShowPrompt(
        io,
        kit::Cp437FromUtf8("Kein Flusswechsel in " + std::to_string(kWaitLimit.count()) + " s: Messung abgebrochen..."),
        true);
  }
  if (intervalCount < kMinIntervals) {
    return ShowPrompt(
        io, kit::Cp437FromUtf8("Zu wenige Flusswechsel (" + std::to_string(intervalCount) + ") für eine Auswertung..."),
        true);
  }
  screen::ClearBitField(io.screen);
  decode::ClassifyIntervals(intervals, intervalCount, record);
  return {};
}

}  // namespace commands
