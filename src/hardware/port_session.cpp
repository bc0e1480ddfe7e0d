/*
 * Holds the port for the length of a hardware command: claimed on construction, given back by
 * Release or the destructor, while WaitGuard ends a wait on Esc or timeout.
 */
#include "hardware/port_session.h"

#include <string>

#include "kit/keys.h"
#include "screen/main_screen.h"

namespace hardware {
namespace {

constexpr uint8_t kYellowOnBlue = 0x1E;
constexpr int kPromptLineWidth = 78;

}  // namespace

PortSession::PortSession(core::Analyzer& a) : a_(a) {
  const std::string refusal = a.port.Claim(a.activeDataPort, a.activeStatusPort);
  if (refusal.empty()) {
    claimed_ = true;
  } else {
    screen::ShowPrompt(a, refusal, true);
  }
}

PortSession::~PortSession() { Release(); }

void PortSession::Release() {
  // The flag keeps a refused claim from being released and lets a second Release do nothing.
  if (claimed_) a_.port.Release();
  claimed_ = false;
}

void ShowHardwarePrompt(core::Analyzer& a, std::string_view prompt) {
  screen::ShowPrompt(a, prompt, false);
  const std::string backend = a.port.Describe(a.activeDataPort);
  // Right-aligned: a 20-character name starts at column 59 and ends at 78.
  const int col = kPromptLineWidth - static_cast<int>(backend.size()) + 1;
  // At least one blank between the prompt and the backend's name.
  if (col > a.screen.WhereX()) a.screen.WriteAt(backend, 1, col, kYellowOnBlue);
}

std::optional<WaitEnd> WaitGuard::Check() {
  // Drains the waiting keys, so those typed before Esc are swallowed.
  while (a_.console.KeyWaiting())
    if (a_.console.ReadKeyCode() == kit::key::kEsc) return WaitEnd::kEscaped;
  if (a_.port.Now() - start_ >= kWaitLimit) return WaitEnd::kTimedOut;
  return std::nullopt;
}

}  // namespace hardware
