#pragma once
// What every hardware command does around its polling: claim the port pair,
// keep "interrupts off" for the timed parts, and let the user leave a wait
// that might never end.

#include <chrono>
#include <cstdint>
#include <optional>

#include "tui/commands/closing_key.h"
#include "tui/commands/io.h"
#include "tui/commands/prompt_note.h"
#include "model/settings.h"

namespace commands {

// A wait for the card gives up after this much time on the port's clock.
inline constexpr std::chrono::seconds kWaitLimit{30};
// Polls between two looks at the keyboard and the clock: rare enough that
// sampling stays fast, often enough that Esc answers at once.
inline constexpr int kPollsPerCheck = 4096;

// Claims the port pair for the life of the object, for a read (or
// flux capture) or a write. When the claim fails the reason is shown on the
// prompt line with a key wait, claimed() is false and refusal() holds the key
// that answered it.
class PortClaim {
 public:
  PortClaim(const Io& io, model::ActivePorts ports, slot::CardHandover::Use use);
  ~PortClaim();
  PortClaim(const PortClaim&) = delete;
  PortClaim& operator=(const PortClaim&) = delete;

  bool claimed() const { return claimed_; }
  const ClosingKey& refusal() const { return refusal_; }
  // Gives the port back early (before a key wait, say).
  void Release();

 private:
  port::ParallelPort& port_;
  bool claimed_ = false;
  ClosingKey refusal_;
};

// "Interrupts off" for the life of the object.
class TimedSection {
 public:
  explicit TimedSection(port::ParallelPort& port) : port_(port) { port_.BeginTimedSection(); }
  ~TimedSection() { port_.EndTimedSection(); }
  TimedSection(const TimedSection&) = delete;
  TimedSection& operator=(const TimedSection&) = delete;

 private:
  port::ParallelPort& port_;
};

enum class WaitEnd { kDone, kEscaped, kTimedOut };

// Looked at between batches of polls: why the wait that began at its
// construction must end now (Esc typed, time run out), if it must. Keys other
// than Esc are dropped. The hand-over's note is brought up to date at each check.
class WaitGuard {
 public:
  explicit WaitGuard(const Io& io) : io_(io), start_(io.clock.Now()), note_(io) {}
  std::optional<WaitEnd> Check();

 private:
  Io io_;
  port::PortClock::Nanos start_;
  PromptNote note_;
};

// Runs poll() until it returns true, looking at the keyboard and the clock
// every kPollsPerCheck polls.
template <class Poll>
WaitEnd PollUntil(const Io& io, Poll poll) {
  WaitGuard guard(io);
  for (;;) {
    for (int i = 0; i < kPollsPerCheck; ++i)
      if (poll()) return WaitEnd::kDone;
    if (std::optional<WaitEnd> end = guard.Check()) return *end;
  }
}

}  // namespace commands
