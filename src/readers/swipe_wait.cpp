/*
 * Waits by polling: WaitForSwipe repeats a caller's question until it is answered yes, the user
 * gives up or the deadline passes. AwaitDeviceCard puts a device command inside that question and
 * turns each unsuccessful end into German text.
 */
#include "readers/swipe_wait.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "tui/kit/cp437.h"
#include "platform/interrupt_watch.h"

namespace readers {

WaitEnd WaitForSwipe(double timeoutSeconds, const std::function<bool()>& came, bool watchKeys) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
  std::optional<platform::InterruptWatch> watch;
  if (watchKeys) watch.emplace();
  for (;;) {
    // Asked before the clock is looked at, so even a timeout of 0 asks once.
    if (came()) return WaitEnd::kCame;
    // Without a watch the comma expression sleeps 10 ms and yields false, leaving only the card or
    // the deadline to end the loop.
    if (watch ? watch->Interrupted(10) : (std::this_thread::sleep_for(std::chrono::milliseconds(10)), false)) {
      return WaitEnd::kGivenUp;
    }
    if (Clock::now() >= deadline) return WaitEnd::kTimedOut;
  }
}

std::string WaitEndText(WaitEnd end, double timeoutSeconds) {
  if (end == WaitEnd::kGivenUp) return "abgebrochen, keine Karte gelesen";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", timeoutSeconds);
  return std::string("keine Karte durchgezogen (nach ") + seconds + " s aufgegeben)";
}

std::optional<std::string> AwaitDeviceCard(devices::MsrDevice& device, const std::function<bool()>& start,
                                           double timeoutSeconds, devices::MsrOutcome& outcome) {
  if (!start()) return kit::Cp437ToUtf8(device.StatusLine());
  const WaitEnd end = WaitForSwipe(timeoutSeconds, [&] {
    outcome = device.Poll();
    // A restarted command keeps waiting under the same deadline. If the restart fails, kSwipeError
    // is not kPending, so the wait ends as kCame and the check for kDone below returns the status
    // line.
    if (outcome.kind == devices::MsrOutcomeKind::kSwipeError && start()) return false;
    return outcome.kind != devices::MsrOutcomeKind::kPending;
  });
  if (end != WaitEnd::kCame) {
    device.Cancel();  // the device forgets the pending command
    return WaitEndText(end, timeoutSeconds);
  }
  if (outcome.kind != devices::MsrOutcomeKind::kDone) return kit::Cp437ToUtf8(device.StatusLine());
  return std::nullopt;
}

}  // namespace readers
