#include "tui/commands/write_card.h"
#include "tui/commands/prompt.h"

#include <algorithm>
#include <array>
#include <limits>

#include "tui/commands/port_claim.h"
#include "tui/kit/cp437.h"
#include "tui/screen/main_screen.h"

namespace commands {
namespace {

using Nanos = port::PortClock::Nanos;
using PassTime = port::PortClock::PassTime;

constexpr int kLeadInCells = 8;
constexpr int32_t kMinPulseLoops = 500;

bool Fits16(int64_t v) { return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max(); }

std::string Refusal(std::string_view cause) { return kit::Cp437FromUtf8("Schreiben abgelehnt: " + std::string(cause)); }

std::string NotPositive(const char* name, int16_t value) {
  return Refusal(std::string(name) + " " + std::to_string(value) + " nicht positiv (Timing-Faktor/Korrektur prüfen)...");
}

// The write line and its pacing: every level change is due a whole number of
// counting-loop passes after the first one. Waiting for each deadline, rather
// than counting each delay from the previous change, lets a late change
// delay only itself.
class WriteLine {
 public:
  WriteLine(port::ParallelPort& port, port::PortClock& clock, uint16_t dataPort, PassTime passTime)
      : port_(port), clock_(clock), dataPort_(dataPort), passTime_(passTime), start_(clock_.Now()), deadline_(start_) {}

  void Toggle() {
    level_ = !level_;
    Output();
  }
  // Writes the level again, changed or not.
  void Output() {
    clock_.WaitUntil(deadline_);
    const Nanos lateness = clock_.Now() - deadline_;
    if (lateness > worstLateness_) worstLateness_ = lateness;
    port_.WriteData(dataPort_, level_ ? 1 : 0);
  }
  // A delay of n: an empty counting loop from 0 up to n, no pass when n < 0.
  void Delay(int16_t n) {
    if (n < 0) return;
    passes_ += n + 1;
    deadline_ = start_ + std::chrono::round<Nanos>(passTime_ * static_cast<double>(passes_));
  }
  Nanos worstLateness() const { return worstLateness_; }

 private:
  port::ParallelPort& port_;
  port::PortClock& clock_;
  uint16_t dataPort_;
  PassTime passTime_;
  Nanos start_;
  Nanos deadline_;
  int64_t passes_ = 0;
  bool level_ = false;
  Nanos worstLateness_{0};
};

struct WriteResult {
  WaitEnd waited = WaitEnd::kDone;
  bool pulseSeen = false;
  std::optional<std::string> refusal;
  int32_t startPulseLoops = 0;
  WriteTiming timing;
  bool late = false;
  bool handedOn = false;  // the port passed the card on and was waited for
  std::string note;       // what the port says about the write, if anything
};

// Steps from the idle value to the last written cell, with the port claimed.
WriteResult RunWrite(const Io& io, model::ActivePorts ports, int16_t loopOffset,
                     const std::array<uint8_t, model::kCellCount>& cells, int16_t cellDivisor) {
  port::ParallelPort& port = io.port;
  port::PortClock& clock = io.clock;
  const uint16_t statusPort = ports.statusPort;
  WriteResult result;
  result.timing.cellDivisor = cellDivisor;
  const uint8_t idle = port.ReadStatus(statusPort);
  TimedSection section(port);
  result.waited = PollUntil(io, [&] { return port.ReadStatus(statusPort) != idle; });
  if (result.waited != WaitEnd::kDone) return result;
  result.pulseSeen = true;

  // The pulse, counted in passes and timed on the port's clock alongside.
  const Nanos pulseStart = clock.Now();
  int32_t loops = 0;
  WaitGuard guard(io);
  for (;;) {
    ++loops;
    if (port.ReadStatus(statusPort) == idle && loops > kMinPulseLoops) break;
    if (loops % kPollsPerCheck == 0) {
      if (std::optional<WaitEnd> end = guard.Check()) {
        result.waited = *end;
        return result;
      }
    }
  }
  const Nanos pulseTime = clock.Now() - pulseStart;
  result.startPulseLoops = loops;
  result.refusal = LoopCounts(loops, loopOffset, result.timing);
  if (result.refusal) return result;

  const WriteTiming& t = result.timing;
  const PassTime passTime = clock.DelayPassTime(PassTime(pulseTime) / loops);
  WriteLine line(port, clock, ports.dataPort, passTime);
  for (int i = 0; i < kLeadInCells; ++i) {
    line.Toggle();
    line.Delay(t.bit0Loops);
  }
  for (uint8_t cell : cells) {
    line.Toggle();
    line.Delay(t.bit1Loops);
    if (cell == 1)
      line.Toggle();
    else
      line.Output();
    line.Delay(t.bit1Loops);
  }
  // Late by more than a quarter of a half cell (one delay of bit1Loops).
  result.late = line.worstLateness() * 4 > passTime * (t.bit1Loops + 1);
  return result;
}

// A slot that passes the written card on (a reader-writer writes it when a
// card is swiped through it) is waited for, its state on the prompt line.
void AwaitHandOn(const Io& io, WriteResult& result) {
  if (!io.handover.WriteDone()) {
    result.handedOn = true;
    ShowPrompt(io, kit::Cp437FromUtf8("Zum Schreiben Karte durch das Gerät ziehen..."), false);
    result.waited = PollUntil(io, [&io] { return io.handover.WriteDone(); });
  }
  result.note = io.handover.Tend();
}

}  // namespace

std::optional<std::string> CellDivisor(const model::Settings& settings, int16_t bpi, int16_t& cellDivisor) {
  const int32_t product = int32_t{settings.timingFactor} * bpi;
  if (!Fits16(product)) return Refusal("Timing-Faktor x BPI passt nicht in 16 Bit...");
  const int32_t divisor = product / 20 + settings.timingCorrection;
  if (!Fits16(divisor)) return Refusal("Zellteiler passt nicht in 16 Bit...");
  if (divisor == 0) return Refusal("Zellteiler ist 0 (Timing-Faktor/Korrektur prüfen)...");
  cellDivisor = static_cast<int16_t>(divisor);
  return std::nullopt;
}

std::optional<std::string> LoopCounts(int32_t startPulseLoops, int16_t loopOffset, WriteTiming& timing) {
  const int64_t bit0 = int64_t{startPulseLoops} * 10 / timing.cellDivisor + loopOffset;
  if (!Fits16(bit0)) return Refusal("Startimpuls zu lang, Bit0-Loops über 16 Bit...");
  timing.bit0Loops = static_cast<int16_t>(bit0);
  timing.bit1Loops = static_cast<int16_t>(timing.bit0Loops / 2 - 2);
  // Delays of no passes would toggle the line as fast as the loop runs and
  // overwrite the card with noise (a negative timing factor, say).
  if (timing.bit0Loops <= 0) return NotPositive("Bit0-Loops", timing.bit0Loops);
  if (timing.bit1Loops <= 0) return NotPositive("Bit1-Loops", timing.bit1Loops);
  return std::nullopt;
}

ClosingKey WriteCard(const Io& io, model::ActivePorts ports, const model::Settings& settings, int16_t bpi,
                     const model::CardRecord& record) {
  int16_t cellDivisor = 0;
  if (std::optional<std::string> refusal = CellDivisor(settings, bpi, cellDivisor)) return ShowPrompt(io, *refusal, true);
  WriteResult result;
  {
    PortClaim claim(io, ports, slot::CardHandover::Use::kWrite);
    if (!claim.claimed()) return claim.refusal();
    ShowPrompt(io, kit::Cp437FromUtf8("Karte gleichmäßig durchziehen. Warte auf Startimpuls..."), false);
    std::array<uint8_t, model::kCellCount> cells = record.bits;
    for (int i = std::max(0, record.bitCount + 1); i < model::kCellCount; ++i) cells[i] = 0;
    result = RunWrite(io, ports, settings.loopOffset, cells, cellDivisor);
    if (result.waited == WaitEnd::kDone && !result.refusal) AwaitHandOn(io, result);
  }
  if (result.waited == WaitEnd::kEscaped) {
    return ShowPrompt(io, kit::Cp437FromUtf8("Schreiben abgebrochen..."), true);
  } else if (result.waited == WaitEnd::kTimedOut) {
    const std::string limit = std::to_string(kWaitLimit.count()) + " s";
    return ShowPrompt(
        io,
        kit::Cp437FromUtf8(result.handedOn    ? "Keine Karte am Gerät in " + limit + ": Schreiben abgebrochen..."
                           : result.pulseSeen ? "Startimpuls endet nicht (" + limit + "): Schreiben abgebrochen..."
                                              : "Kein Startimpuls in " + limit + ": Schreiben abgebrochen..."),
        true);
  } else if (result.refusal) {
    return ShowPrompt(io, *result.refusal, true);
  } else {
    screen::ShowLoopCounts(io.screen, {result.startPulseLoops, result.timing.bit0Loops, result.timing.bit1Loops});
    if (result.late)
      return ShowPrompt(io, kit::Cp437FromUtf8("Achtung: Zellen verspätet geschrieben. Bitte noch einmal schreiben..."),
                         true);
    if (!result.note.empty()) return ShowPrompt(io, result.note, true);
  }
  return {};
}

}  // namespace commands
