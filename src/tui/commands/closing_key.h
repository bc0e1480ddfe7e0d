#pragma once
// The key that closed a command, handed back to the main loop as a value.

#include <cstdint>
#include <optional>

namespace commands {

struct ClosingKey {
  // The key that answered the command's last key wait, when it waited: the
  // main loop ends after the redraw when it is "q".
  std::optional<uint8_t> answer = std::nullopt;
  // A key the command read for itself that the status line then shows as the
  // last code.
  std::optional<uint8_t> shownCode = std::nullopt;
};

}  // namespace commands
