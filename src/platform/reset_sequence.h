#pragma once
// The bytes that take the current ncurses terminal out of full-screen mode,
// for a signal handler that cannot call into ncurses.

#include <string>

namespace platform {

// Mouse reporting off (when it was on), attributes off, cursor normal, keypad
// off, alternate screen left, as the terminal's description spells them.
std::string TerminalResetSequence(bool mouseReporting);

}  // namespace platform
