#pragma once
// What the kit needs of a terminal: presenting the text screen, keys, the
// mouse and the bell. The ncurses backend and the headless test terminal
// implement it.

#include "tui/kit/text_screen.h"

namespace kit {

struct MouseReading {
  int col = 1;  // 1-based screen position of the pointer
  int row = 1;
  int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // A key is waiting (never blocks). The backend may present the screen here,
  // at most every few milliseconds, so a polling loop stays fast.
  virtual bool KeyAvailable() = 0;
  // Takes the waiting key: a byte 0..255, or key::Extended(scan). Only after
  // KeyAvailable() returned true.
  virtual int TakeKey() = 0;
  // Drops every waiting key.
  virtual void FlushKeys() = 0;
  // Nothing to do but wait: present the screen and block briefly for input.
  virtual void Idle() = 0;

  // The button bits at this moment, without consuming a reading.
  virtual int MouseButtons() = 0;
  // The pointer and buttons; a scripted mouse moves on to its next reading.
  virtual MouseReading ReadMouse() = 0;

  virtual void Beep() = 0;
  // Show the screen now (before a long busy section, say).
  virtual void Present() = 0;
};

}  // namespace kit
