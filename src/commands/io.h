#pragma once
// What a command works through: the keyboard and mouse, the text screen and
// the port its reader or writer hangs on. The state a command changes is
// handed to it separately.

#include "kit/console.h"
#include "kit/text_screen.h"
#include "port/parallel_port.h"

namespace commands {

struct Io {
  kit::Console& console;
  kit::TextScreen& screen;
  port::ParallelPort& port;
};

}  // namespace commands
