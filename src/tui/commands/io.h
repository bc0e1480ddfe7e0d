#pragma once
// What a command works through: the keyboard and mouse, the text screen, the
// port its reader or writer hangs on, the clock its waits and deadlines are
// kept by, and the hand-over of cards to and from a reader behind that port.
// The state a command changes is handed to it separately.

#include "tui/kit/console.h"
#include "tui/kit/text_screen.h"
#include "port/parallel_port.h"
#include "port/port_clock.h"
#include "slot/card_handover.h"

namespace commands {

struct Io {
  kit::Console& console;
  kit::TextScreen& screen;
  port::ParallelPort& port;
  port::PortClock& clock;
  slot::CardHandover& handover = slot::NoHandover();
};

}  // namespace commands
