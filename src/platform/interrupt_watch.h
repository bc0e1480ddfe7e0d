#pragma once
// A wait on the command line that the user can end: while a watch lives,
// Ctrl-C (SIGINT) is noted instead of ending the program, and on a terminal
// Esc typed on standard input is noted too. The terminal and the signal's
// old handling are put back when the watch ends.

#include <signal.h>
#include <termios.h>

namespace platform {

class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // Waits at most waitMs for Esc or Ctrl-C; true once either has come.
  bool Interrupted(int waitMs);

 private:
  struct sigaction oldInterrupt_ {};
  bool terminal_ = false;  // standard input is a terminal, set to pass single keys
  termios oldLine_{};
  bool interrupted_ = false;
};

}  // namespace platform
