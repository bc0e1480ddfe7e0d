#pragma once
// The keyboard, mouse and cursor operations of the text-window kit, on top of
// a Terminal: ReadKeyCode with the two-code convention of extended keys, the
// break check, the mouse calls and the cursor shapes.

#include <cstdint>
#include <functional>

#include "tui/kit/terminal.h"
#include "tui/kit/text_screen.h"

namespace kit {

class Console {
 public:
  Console(TextScreen& screen, Terminal& terminal) : screen_(screen), terminal_(terminal) {}

  TextScreen& screen() { return screen_; }
  Terminal& terminal() { return terminal_; }

  // Waits for a key and returns its code; an extended key returns 0 and keeps
  // its scan code for the next call. With the break check on, Ctrl-C ends the
  // program: "^C" and a line end at the cursor, exit code 255.
  uint8_t ReadKeyCode();
  // A key or a kept scan code is waiting; consumes nothing.
  bool KeyWaiting();
  // Lets the terminal show the screen and wait a moment (for polling loops).
  void Idle() { terminal_.Idle(); }

  bool breakCheck = true;

  void CursorHidden() { screen_.cursorVisible = false; }
  void CursorNormal() { screen_.cursorVisible = true; }

  void MouseShow() { mouseVisible_ = true; }
  void MouseHide() { mouseVisible_ = false; }
  bool mouseVisible() const { return mouseVisible_; }
  MouseReading MouseState() { return terminal_.ReadMouse(); }
  bool MouseButtonDown(int mask) { return (terminal_.MouseButtons() & mask) != 0; }

  // Sounds the bell (also rung by WriteText of character 7).
  void Beep() { terminal_.Beep(); }

 private:
  TextScreen& screen_;
  Terminal& terminal_;
  int keptScanCode_ = -1;
  bool mouseVisible_ = false;
};

// The key test of a tight polling loop (a card read samples the port millions
// of times a second): it looks at the keyboard on the first call and then on
// every kStride-th, a microsecond apart at most, far below anything a person
// can notice, so the test costs the loop next to nothing.
class KeyPoller {
 public:
  static constexpr int kStride = 64;
  // onLook runs at every look at the keyboard, before it.
  explicit KeyPoller(Console& console, std::function<void()> onLook = {})
      : console_(console), onLook_(std::move(onLook)) {}
  bool KeyWaiting() {
    if (--untilLook_ > 0) return false;
    untilLook_ = kStride;
    if (onLook_) onLook_();
    return console_.KeyWaiting();
  }

 private:
  Console& console_;
  std::function<void()> onLook_;
  int untilLook_ = 0;
};

}  // namespace kit
