#include "tui/commands/port_claim.h"
#include "tui/commands/prompt.h"

#include <string>

#include "tui/kit/keys.h"
#include "tui/screen/main_screen.h"

namespace commands {

PortClaim::PortClaim(const Io& io, model::ActivePorts ports, slot::CardHandover::Use use) : port_(io.port) {
  io.handover.Announce(use);
  const std::string refusal = port_.Claim(ports.dataPort, ports.statusPort);
  if (refusal.empty()) {
    claimed_ = true;
  } else {
    refusal_ = ShowPrompt(io, refusal, true);
  }
}

PortClaim::~PortClaim() { Release(); }

void PortClaim::Release() {
  if (claimed_) port_.Release();
  claimed_ = false;
}

std::optional<WaitEnd> WaitGuard::Check() {
  while (io_.console.KeyWaiting())
    if (io_.console.ReadKeyCode() == kit::key::kEsc) return WaitEnd::kEscaped;
  note_.Update();
  if (io_.clock.Now() - start_ >= kWaitLimit) return WaitEnd::kTimedOut;
  return std::nullopt;
}

}  // namespace commands
