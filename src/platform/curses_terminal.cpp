#include "platform/curses_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "kit/cp437.h"
#include "kit/keys.h"
#include "platform/curses_api.h"
#include "platform/glyph_map.h"
#include "platform/mouse_map.h"
#include "platform/reset_sequence.h"
#include "platform/signal_restore.h"
#include "platform/size_notice.h"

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
// Esc must answer at once; ncurses waits a whole second for the rest of an
// escape sequence unless told otherwise.
constexpr int kEscDelayMs = 25;
// Codes for the Ctrl-cursor sequences the terminfo entry does not know; far
// above the codes ncurses hands out for the entry's own extended keys.
constexpr int kFirstOwnKeyCode = 0x2000;

long NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

}  // namespace

CursesTerminal::CursesTerminal(kit::TextScreen& screen) : CursesTerminal(screen, stdout, stdin, nullptr) {}

CursesTerminal::CursesTerminal(kit::TextScreen& screen, FILE* out, FILE* in, const char* terminalType)
    : screen_(screen), inputFd_(fileno(in)) {
  termios originalModes{};
  bool haveModes = ::tcgetattr(fileno(in), &originalModes) == 0;
  terminal_ = newterm(terminalType, out, in);
  if (terminal_ == nullptr) {
    const char* type = terminalType ? terminalType : std::getenv("TERM");
    throw std::runtime_error(std::string("unbekannter Terminaltyp: ") + (type ? type : "(TERM fehlt)"));
  }
  set_term(terminal_);
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;

  raw();  // Ctrl-C arrives as the key 3, the break check is the program's own
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(kEscDelayMs);
  wtimeout(stdscr, 0);
  cursorShape_ = curs_set(0) == ERR ? -1 : 0;
  mouseinterval(0);  // press and release as they come, no click synthesis
  mousemask(static_cast<mmask_t>(ReportedMouseEvents()), nullptr);
  SetUpColours();
  SetUpCtrlCursorKeys();

  ArmSignalRestore(fileno(out), TerminalResetSequence(has_mouse()), fileno(in), haveModes ? &originalModes : nullptr);

  CheckSize();
}

CursesTerminal::~CursesTerminal() {
  mousemask(0, nullptr);
  curs_set(1);
  endwin();
  DisarmSignalRestore();
  delscreen(terminal_);
}

void CursesTerminal::SetUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  use_default_colors();  // around the 80 x 25 screen and under the size notice: the terminal's own colours
  if (COLORS >= 16)
    depth_ = ColourDepth::kSixteen;
  else if (COLORS >= 8)
    depth_ = ColourDepth::kEight;
}

void CursesTerminal::SetUpCtrlCursorKeys() {
  auto bind = [this](const char* sequence, int dosKey) {
    int code = key_defined(sequence);
    if (code <= 0) {  // unknown (0) or a prefix of longer ones (-1): bind our own code
      code = kFirstOwnKeyCode + static_cast<int>(ctrlCursorKeys_.size());
      if (define_key(sequence, code) == ERR) return;
    }
    ctrlCursorKeys_.emplace(code, dosKey);
  };
  for (const KeySequence& capability : CtrlCursorCapabilities()) {
    const char* sequence = tigetstr(capability.sequence);
    if (sequence != nullptr && sequence != reinterpret_cast<const char*>(-1)) bind(sequence, capability.dosKey);
  }
  for (const KeySequence& known : CtrlCursorSequences()) bind(known.sequence, known.dosKey);
}

// ---- input ----

bool CursesTerminal::KeyReady() const {
  if (keys_.empty()) return false;
  // While the terminal is too small the keys wait, except Ctrl-C, so the
  // user can always leave.
  return !tooSmall_ || keys_.front() == kit::key::kCtrlC;
}

bool CursesTerminal::KeyAvailable() {
  if (KeyReady()) return true;
  PollWhenDue();
  return KeyReady();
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
  if (KeyReady()) return;
  pollfd input{inputFd_, POLLIN, 0};
  bool woken = ::poll(&input, 1, kIdleWaitMs) > 0;
  int handled = Pump(0);
  // Every byte a terminal sends becomes something; waking again and again to
  // nothing means the input is at its end (closed, or not a terminal at all).
  silentWakeups_ = woken && handled == 0 ? silentWakeups_ + 1 : 0;
  if (silentWakeups_ >= kSilentWakeupsAtEnd) throw std::runtime_error("die Eingabe ist zu Ende");
}

void CursesTerminal::PollWhenDue() {
  long now = NowMs();
  if (now - lastPollMs_ < kPollEveryMs) return;
  Pump(0);
  if (now - lastPresentMs_ >= kPresentEveryMs) Present();
}

int CursesTerminal::Pump(int waitMs) {
  lastPollMs_ = NowMs();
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
    auto own = ctrlCursorKeys_.find(ch);
    if (own != ctrlCursorKeys_.end())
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
  if (tooSmall_ && dosKey == kit::key::kCtrlC) keys_.clear();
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

// ---- output ----

void CursesTerminal::CheckSize() {
  bool wasTooSmall = tooSmall_;
  tooSmall_ = getmaxy(stdscr) < kit::kScreenRows || getmaxx(stdscr) < kit::kScreenCols;
  if (tooSmall_ != wasTooSmall) Repaint();
  if (tooSmall_) mouseEvents_.clear();
}

void CursesTerminal::Repaint() {
  repaintAll_ = true;
  clearok(curscr, TRUE);
}

void CursesTerminal::Present() {
  lastPresentMs_ = NowMs();
  if (screen_.TakeBells() > 0) Beep();
  if (tooSmall_) {
    if (repaintAll_) ShowSizeNotice();
  } else {
    if (repaintAll_) werase(stdscr);
    for (int row = 1; row <= kit::kScreenRows; ++row) {
      for (int col = 1; col <= kit::kScreenCols; ++col) {
        const kit::Cell& cell = screen_.At(col, row);
        kit::Cell& shown = shown_[(row - 1) * kit::kScreenCols + (col - 1)];
        if (!repaintAll_ && shown == cell) continue;
        DrawCell(col, row, cell);
        shown = cell;
      }
    }
  }
  repaintAll_ = false;
  PlaceCursor();
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::DrawCell(int col, int row, const kit::Cell& cell) {
  CellColours colours = ColoursForAttribute(cell.attr, depth_);
  short pair = PairFor(colours);
  if (pair < 0) {  // no colour pair left: shown as on a monochrome terminal
    colours = ColoursForAttribute(cell.attr, ColourDepth::kMonochrome);
    pair = 0;
  }
  attr_t attrs = (colours.bold ? A_BOLD : A_NORMAL) | (colours.reverse ? A_REVERSE : A_NORMAL);
  // The bottom-right cell reports an error (the cursor cannot move on) but is drawn.
  if (utf8_) {
    wchar_t glyph[2] = {static_cast<wchar_t>(kit::Cp437ToUnicode(cell.ch)), L'\0'};
    cchar_t wide;
    setcchar(&wide, glyph, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row - 1, col - 1, &wide);
  } else {
    NarrowGlyph glyph = NarrowGlyphFor(cell.ch);
    chtype ch = glyph.lineDrawing ? NCURSES_ACS(glyph.ch) : static_cast<unsigned char>(glyph.ch);
    mvwaddch(stdscr, row - 1, col - 1, ch | attrs | COLOR_PAIR(pair));
  }
}

short CursesTerminal::PairFor(const CellColours& colours) {
  if (depth_ == ColourDepth::kMonochrome) return 0;
  short& pair = pairs_[colours.foreground * 8 + colours.background];
  if (pair == 0) {
    if (nextPair_ < COLOR_PAIRS && init_pair(nextPair_, colours.foreground, colours.background) == OK)
      pair = nextPair_++;
    else
      pair = -1;
  }
  return pair;
}

void CursesTerminal::ShowSizeNotice() {
  werase(stdscr);
  int rows = getmaxy(stdscr);
  int cols = getmaxx(stdscr);
  std::vector<std::wstring> lines = SizeNoticeLines(cols, rows, utf8_);
  int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows; ++i) {
    int left = std::max(0, (cols - static_cast<int>(lines[i].size())) / 2);
    mvwaddwstr(stdscr, top + static_cast<int>(i), left, lines[i].c_str());
  }
}

void CursesTerminal::PlaceCursor() {
  bool show = screen_.cursorVisible && !tooSmall_;
  if (show) wmove(stdscr, screen_.cursorRow() - 1, screen_.cursorCol() - 1);
  int shape = show ? 1 : 0;
  if (shape != cursorShape_ && curs_set(shape) != ERR) cursorShape_ = shape;
  leaveok(stdscr, show ? FALSE : TRUE);
}

}  // namespace platform
