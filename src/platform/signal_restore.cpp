#include "platform/signal_restore.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "tui/kit/pending_file.h"

namespace platform {
namespace {

// What a handler puts back: bytes written to one descriptor, then the
// settings it had before set again on another (or the same) one.
struct Restore {
  volatile std::sig_atomic_t armed = 0;
  int writeFd = -1;
  int modesFd = -1;
  uint8_t bytes[512];
  size_t length = 0;
  termios modes;
  bool haveModes = false;

  void Arm(int toFd, std::span<const uint8_t> reset, int settingsFd, const termios* before) {
    armed = 0;
    writeFd = toFd;
    modesFd = settingsFd;
    length = std::min(reset.size(), sizeof bytes);
    std::memcpy(bytes, reset.data(), length);
    haveModes = before != nullptr;
    if (before) modes = *before;
    armed = 1;
  }

  void FromHandler() {
    if (!armed) return;
    armed = 0;
    for (size_t done = 0; done < length;) {
      const ssize_t n = ::write(writeFd, bytes + done, length - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the terminal or the device may be gone (SIGHUP)
      done += static_cast<size_t>(n);
    }
    // The bytes leave at the line's own speed before its settings change.
    if (haveModes) ::tcsetattr(modesFd, TCSADRAIN, &modes);
  }
};

Restore terminal;  // the full-screen mode, or a wait for single keys
Restore line;      // a reader-writer's serial line

void OnEndingSignal(int signalNumber) {
  kit::RemovePendingFile();
  terminal.FromHandler();
  line.FromHandler();
  ::_exit(128 + signalNumber);
}

void OnCrashSignal(int signalNumber) {
  terminal.FromHandler();
  line.FromHandler();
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
  terminal.Arm(output, {reinterpret_cast<const uint8_t*>(resetSequence.data()), resetSequence.size()}, input, modes);
}

void DisarmSignalRestore() { terminal.armed = 0; }

void ArmLineRestore(int fd, std::span<const uint8_t> reset, const termios* before) { line.Arm(fd, reset, fd, before); }

void DisarmLineRestore(int fd) {
  if (line.writeFd == fd) line.armed = 0;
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
