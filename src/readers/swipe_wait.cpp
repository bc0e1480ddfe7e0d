#include "readers/swipe_wait.h"

#include <chrono>
#include <cstdio>

#include "tui/kit/cp437.h"
#include "platform/interrupt_watch.h"

namespace readers {

WaitEnd WaitForSwipe(double timeoutSeconds, const std::function<bool()>& came) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
  platform::InterruptWatch watch;
  for (;;) {
    if (came()) return WaitEnd::kCame;
    if (watch.Interrupted(10)) return WaitEnd::kGivenUp;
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
