#include "platform/reset_sequence.h"

#include "platform/curses_api.h"
// term.h defines many short macros (lines, columns ...): kept to this file.
#include <term.h>

namespace platform {
namespace {

std::string* target = nullptr;

int Append(int ch) {
  *target += static_cast<char>(ch);
  return ch;
}

// A string capability with its padding resolved; empty when the terminal has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  target = &out;
  tputs(value, 1, Append);
  target = nullptr;
  return out;
}

}  // namespace

std::string TerminalResetSequence(bool mouseReporting) {
  std::string reset;
  if (mouseReporting) reset += "\033[?1003l\033[?1002l\033[?1000l\033[?1006l";
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) reset += Capability(name);
  return reset;
}

}  // namespace platform
