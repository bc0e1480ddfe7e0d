#include "platform/interrupt_watch.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/signal_restore.h"

namespace platform {
namespace {

volatile sig_atomic_t interruptSignalled = 0;

void NoteInterrupt(int) { interruptSignalled = 1; }

constexpr unsigned char kEsc = 0x1B;

}  // namespace

InterruptWatch::InterruptWatch() {
  interruptSignalled = 0;
  struct sigaction note {};
  note.sa_handler = NoteInterrupt;
  sigemptyset(&note.sa_mask);
  ::sigaction(SIGINT, &note, &oldInterrupt_);
  if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &oldLine_) == 0) {
    termios keys = oldLine_;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);  // Ctrl-C still signals
    keys.c_cc[VMIN] = 0;
    keys.c_cc[VTIME] = 0;
    terminal_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &keys) == 0;
    // SIGTERM or SIGHUP meanwhile would leave the terminal without echo.
    if (terminal_) ArmSignalRestore(STDOUT_FILENO, "", STDIN_FILENO, &oldLine_);
  }
}

InterruptWatch::~InterruptWatch() {
  if (terminal_) DisarmSignalRestore();
  if (terminal_) ::tcsetattr(STDIN_FILENO, TCSANOW, &oldLine_);
  ::sigaction(SIGINT, &oldInterrupt_, nullptr);
}

bool InterruptWatch::Interrupted(int waitMs) {
  if (!terminal_) {
    pollfd none{-1, 0, 0};
    ::poll(&none, 1, waitMs);  // a signal cuts the wait short
  } else {
    pollfd keys{STDIN_FILENO, POLLIN, 0};
    if (::poll(&keys, 1, waitMs) > 0 && (keys.revents & POLLIN)) {
      std::array<unsigned char, 64> typed;
      const ssize_t n = ::read(STDIN_FILENO, typed.data(), typed.size());
      // A lone Esc, not the start of a cursor key's sequence.
      for (ssize_t i = 0; i < n; ++i) {
        // A cursor key sending 1B 5B 41 does not count, as 5B follows the Esc; in 1B 1B the first
        // already does.
        const bool lone = i + 1 == n || typed[i + 1] == kEsc;
        interrupted_ = interrupted_ || (typed[i] == kEsc && lone);
      }
    }
  }
  interrupted_ = interrupted_ || interruptSignalled;
  return interrupted_;
}

}  // namespace platform
