// The keys and the mouse: what the terminal sends, as DOS key codes and the
// kit's mouse readings.

#include <poll.h>

#include <stdexcept>
#include <vector>

#include "tui/kit/keys.h"
#include "platform/coarse_clock.h"
#include "platform/curses_api.h"
#include "platform/curses_terminal.h"
#include "platform/mouse_map.h"

namespace platform {
namespace {

// Polling loops (a card read) ask for keys millions of times a second: the
// terminal is read at most this often, and the screen sent at most this often.
constexpr long kPollEveryMs = 3;
constexpr long kPresentEveryMs = 20;
// How long Idle waits for input, and a release wait for the mouse.
constexpr int kIdleWaitMs = 50;
constexpr int kButtonHeldWaitMs = 5;
// Idle wake-ups in a row without a byte to read before the input counts as ended.
constexpr int kSilentWakeupsAtEnd = 20;

}  // namespace

bool CursesTerminal::KeyAvailable() {
  if (!keys_.empty()) return true;
  PollWhenDue();
  return !keys_.empty();
}

int CursesTerminal::TakeKey() {
  while (!KeyAvailable()) Idle();
  int code = keys_.front();
  keys_.pop_front();
  return code;
}

void CursesTerminal::FlushKeys() {
  Pump(0);
  keys_.clear();
  typed_.Interrupt();
}

void CursesTerminal::Idle() {
  Present();
  if (!keys_.empty()) return;
  pollfd input{inputFd_, POLLIN, 0};
  bool woken = ::poll(&input, 1, kIdleWaitMs) > 0;
  int handled = Pump(0);
  // Every byte a terminal sends becomes something; waking again and again to
  // nothing means the input is at its end (closed, or not a terminal at all).
  silentWakeups_ = woken && handled == 0 ? silentWakeups_ + 1 : 0;
  if (silentWakeups_ >= kSilentWakeupsAtEnd) throw std::runtime_error("die Eingabe ist zu Ende");
}

void CursesTerminal::PollWhenDue() {
  long now = CoarseNowMs();
  if (now - lastPollMs_ < kPollEveryMs) return;
  Pump(0);
  if (now - lastPresentMs_ >= kPresentEveryMs) Present();
}

int CursesTerminal::Pump(int waitMs) {
  lastPollMs_ = CoarseNowMs();
  wtimeout(stdscr, waitMs);
  int handled = 0;
  for (int ch; (ch = wgetch(stdscr)) != ERR; ++handled) {
    Handle(ch);
    wtimeout(stdscr, 0);
  }
  wtimeout(stdscr, 0);
  return handled;
}

void CursesTerminal::Handle(int ch) {
  if (ch == KEY_RESIZE) {
    CheckSize();
    Repaint();
    Present();
    return;
  }
  if (ch == KEY_MOUSE) {
    HandleMouse();
    return;
  }
  if (ch >= KEY_MIN) {
    auto own = ownKeys_.find(ch);
    if (own != ownKeys_.end())
      QueueKey(own->second);
    else if (auto dosKey = DosKeyForCursesKey(ch))
      QueueKey(*dosKey);
    return;
  }
  if (ch < 0x80) {
    if (typed_.Interrupt()) Beep();
    if (auto dosKey = DosKeyForByte(ch)) QueueKey(*dosKey);
    return;
  }
  TypedTextDecoder::Result typed = typed_.Feed(static_cast<uint8_t>(ch));
  if (typed.outcome == TypedTextDecoder::Outcome::kKey)
    QueueKey(typed.key);
  else if (typed.outcome == TypedTextDecoder::Outcome::kDropped)
    Beep();
}

void CursesTerminal::QueueKey(int dosKey) {
  // Behind the size notice nothing may happen unseen: keys are dropped, but
  // Ctrl-C, so the user can always leave.
  if (tooSmall_ && dosKey != kit::key::kCtrlC) return;
  keys_.push_back(dosKey);
}

void CursesTerminal::HandleMouse() {
  // One KEY_MOUSE may stand for several events read in one go (a quick
  // click); getmouse hands them out newest first.
  std::vector<MEVENT> events;
  for (MEVENT event; getmouse(&event) == OK;) events.push_back(event);
  if (tooSmall_) return;
  for (auto event = events.rbegin(); event != events.rend(); ++event) {
    const kit::MouseReading& latest = mouseEvents_.empty() ? mouse_ : mouseEvents_.back();
    kit::MouseReading next = ApplyMouseEvent(latest, event->x, event->y, event->bstate);
    // A move with the same buttons only updates the position; a change of the
    // buttons is kept as a reading of its own, so no click is lost.
    if (next.buttons != latest.buttons)
      mouseEvents_.push_back(next);
    else if (mouseEvents_.empty())
      mouse_ = next;
    else
      mouseEvents_.back() = next;
  }
}

int CursesTerminal::MouseButtons() {
  PollWhenDue();
  return mouseEvents_.empty() ? mouse_.buttons : mouseEvents_.front().buttons;
}

kit::MouseReading CursesTerminal::ReadMouse() {
  Pump(0);
  if (mouseEvents_.empty() && (mouse_.buttons & 1)) Pump(kButtonHeldWaitMs);
  if (!mouseEvents_.empty()) {
    mouse_ = mouseEvents_.front();
    mouseEvents_.pop_front();
  }
  return mouse_;
}

void CursesTerminal::Beep() { beep(); }

}  // namespace platform
