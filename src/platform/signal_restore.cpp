#include "platform/signal_restore.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "tui/kit/pending_file.h"

namespace platform {
namespace {

volatile std::sig_atomic_t armed = 0;
int outputFd = -1;
int inputFd = -1;
char resetBytes[512];
size_t resetLength = 0;
termios originalModes;
bool haveModes = false;

volatile std::sig_atomic_t lineArmed = 0;
int lineFd = -1;
uint8_t lineReset[256];
size_t lineResetLength = 0;
termios lineModes;
bool haveLineModes = false;

void RestoreFromHandler() {
  if (!armed) return;
  armed = 0;
  for (size_t done = 0; done < resetLength;) {
    ssize_t n = ::write(outputFd, resetBytes + done, resetLength - done);
    if (n <= 0) break;  // the terminal may be gone (SIGHUP)
    done += static_cast<size_t>(n);
  }
  if (haveModes) ::tcsetattr(inputFd, TCSADRAIN, &originalModes);
}

void RestoreLineFromHandler() {
  if (!lineArmed) return;
  lineArmed = 0;
  for (size_t done = 0; done < lineResetLength;) {
    const ssize_t n = ::write(lineFd, lineReset + done, lineResetLength - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the device may be gone
    done += static_cast<size_t>(n);
  }
  if (haveLineModes) {
    ::tcdrain(lineFd);  // the reset leaves at the line's own speed first
    ::tcsetattr(lineFd, TCSANOW, &lineModes);
  }
}

void OnEndingSignal(int signalNumber) {
  kit::RemovePendingFile();
  RestoreFromHandler();
  RestoreLineFromHandler();
  ::_exit(128 + signalNumber);
}

void OnCrashSignal(int signalNumber) {
  RestoreFromHandler();
  RestoreLineFromHandler();
  // The handler was reset to the default on entry (SA_RESETHAND); the raised
  // signal is delivered with it as soon as this handler returns.
  ::raise(signalNumber);
}

void Install(int signalNumber, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void ArmSignalRestore(int output, std::string_view resetSequence, int input, const termios* modes) {
  armed = 0;
  outputFd = output;
  inputFd = input;
  resetLength = std::min(resetSequence.size(), sizeof resetBytes);
  std::memcpy(resetBytes, resetSequence.data(), resetLength);
  haveModes = modes != nullptr;
  if (modes) originalModes = *modes;
  armed = 1;
}

void DisarmSignalRestore() { armed = 0; }

void ArmLineRestore(int fd, std::span<const uint8_t> reset, const termios* before) {
  lineArmed = 0;
  lineFd = fd;
  lineResetLength = std::min(reset.size(), sizeof lineReset);
  std::memcpy(lineReset, reset.data(), lineResetLength);
  haveLineModes = before != nullptr;
  if (before) lineModes = *before;
  lineArmed = 1;
}

void DisarmLineRestore(int fd) {
  if (lineFd == fd) lineArmed = 0;
}

void InstallExitSignalHandlers() {
  for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    // Started with the signal ignored (nohup, a background job): it stays so.
    struct sigaction current {};
    if (::sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    Install(s, OnEndingSignal, 0);
  }
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) Install(s, OnCrashSignal, SA_RESETHAND);
}

}  // namespace platform
