/*
 * Announces the intended use to the handover, then claims the active port pair for as long as the
 * claim object lives; a refusal is shown and its key kept. The wait guard ends a wait on Esc or
 * timeout.
 */
#include "commands/port_claim.h"
#include "commands/prompt.h"

#include <string>

#include "kit/keys.h"
#include "screen/main_screen.h"

namespace commands {

PortClaim::PortClaim(commands::Analyzer& a, slot::CardHandover::Use use) : a_(a) {
  a.handover.Announce(use);
  const std::string refusal = a.port.Claim(a.activeDataPort, a.activeStatusPort);
  if (refusal.empty()) {
    claimed_ = true;
  } else {
    refusal_ = ShowPrompt(a, refusal, true);
  }
}

PortClaim::~PortClaim() { Release(); }

// Clearing the flag makes a second call harmless, so the destructor may follow an early release.
void PortClaim::Release() {
  if (claimed_) a_.port.Release();
  claimed_ = false;
}

std::optional<WaitEnd> WaitGuard::Check() {
  // Takes every waiting key up to an Esc; other keys are dropped.
  while (a_.console.KeyWaiting())
    if (a_.console.ReadKeyCode() == kit::key::kEsc) return WaitEnd::kEscaped;
  note_.Update();
  if (a_.port.Now() - start_ >= kWaitLimit) return WaitEnd::kTimedOut;
  return std::nullopt;
}

}  // namespace commands
