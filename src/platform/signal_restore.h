#pragma once
// Putting the terminal back when the process is ended by a signal. The
// handlers may only use async-signal-safe calls, so the bytes that leave the
// full-screen mode and the terminal settings from before it are prepared in
// static memory while the terminal is in use.

#include <termios.h>

#include <string_view>

namespace platform {

// Called by the terminal backend when it takes over the terminal; one at a time.
// originalModes may be null when the input is not a terminal.
void ArmSignalRestore(int outputFd, std::string_view resetSequence, int inputFd, const termios* originalModes);
// Called once the terminal is restored the ordinary way.
void DisarmSignalRestore();

// SIGTERM, SIGHUP, SIGINT, SIGQUIT: remove the temporary file of a save in
// progress, restore, exit with 128 + signal number; one the program was
// started with ignored stays ignored.
// SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: restore, then the signal's own
// default action (core dump and all).
void InstallExitSignalHandlers();

}  // namespace platform
