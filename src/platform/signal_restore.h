#pragma once
// Putting the terminal back when the process is ended by a signal. The
// handlers may only use async-signal-safe calls, so the bytes that leave the
// full-screen mode and the terminal settings from before it are prepared in
// static memory while the terminal is in use.

#include <termios.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// Called by the terminal backend when it takes over the terminal, and by a
// wait on the command line that sets the terminal to single keys; one at a
// time. originalModes may be null when the input is not a terminal.
void ArmSignalRestore(int outputFd, std::string_view resetSequence, int inputFd, const termios* originalModes);
// Called once the terminal is restored the ordinary way.
void DisarmSignalRestore();

// A reader-writer's line, put right when a signal ends the process: `reset`
// (at most 256 bytes, as the line carries them) is written to fd, so the
// device forgets a command waiting for a card, then the line's settings from
// before are set again (when given). Armed by the link that set the line
// up, one at a time; disarmed by it when it puts the line back itself.
void ArmLineRestore(int fd, std::span<const uint8_t> reset, const termios* before);
void DisarmLineRestore(int fd);

// SIGTERM, SIGHUP, SIGINT, SIGQUIT: remove the temporary file of a save in
// progress, restore the terminal and the line, exit with 128 + signal
// number; one the program was started with ignored stays ignored.
// SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: restore both, then the signal's
// own default action (core dump and all).
void InstallExitSignalHandlers();

}  // namespace platform
