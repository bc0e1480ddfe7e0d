// Setting the terminal up and giving it back; the keys and the mouse are in
// curses_terminal_input.cpp, the picture in curses_terminal_output.cpp.

#include "platform/curses_terminal.h"

#include <langinfo.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/curses_api.h"
#include "platform/mouse_map.h"
#include "platform/reset_sequence.h"
#include "platform/signal_restore.h"

namespace platform {
namespace {

// Esc must answer at once; ncurses waits a whole second for the rest of an
// escape sequence unless told otherwise.
constexpr int kEscDelayMs = 25;
// Codes for the key sequences the terminfo entry does not know; far above
// the codes ncurses hands out for the entry's own extended keys.
constexpr int kFirstOwnKeyCode = 0x2000;

bool HasCapability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

CursesTerminal::CursesTerminal(kit::TextScreen& screen) : CursesTerminal(screen, stdout, stdin, nullptr) {}

CursesTerminal::CursesTerminal(kit::TextScreen& screen, FILE* out, FILE* in, const char* terminalType)
    : screen_(screen), inputFd_(fileno(in)) {
  termios originalModes{};
  bool haveModes = ::tcgetattr(fileno(in), &originalModes) == 0;
  const char* typeName = terminalType ? terminalType : std::getenv("TERM");
  terminal_ = newterm(terminalType, out, in);
  if (terminal_ == nullptr)
    throw std::runtime_error(std::string("unbekannter Terminaltyp: ") + (typeName ? typeName : "(TERM fehlt)"));
  set_term(terminal_);
  // A screen of fixed rows and columns needs a cursor that can be placed.
  if (!HasCapability("cup")) {
    endwin();
    delscreen(terminal_);
    throw std::runtime_error(std::string("Terminaltyp ohne Cursorpositionierung: ") + typeName);
  }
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
  SetUpOwnKeys();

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

void CursesTerminal::SetUpOwnKeys() {
  auto bindOwnCode = [this](const char* sequence, int dosKey) {
    const int code = kFirstOwnKeyCode + static_cast<int>(ownKeys_.size());
    if (define_key(sequence, code) != ERR) ownKeys_.emplace(code, dosKey);
  };
  // Ctrl-cursor keys: an entry may know the sequence under a name of its own
  // that only gives an extended code, so that code is taken over.
  auto bindCtrlCursor = [&](const char* sequence, int dosKey) {
    const int code = key_defined(sequence);
    if (code > 0)
      ownKeys_.emplace(code, dosKey);
    else  // unknown (0) or a prefix of longer ones (-1)
      bindOwnCode(sequence, dosKey);
  };
  for (const KeySequence& capability : CtrlCursorCapabilities())
    if (HasCapability(capability.sequence)) bindCtrlCursor(tigetstr(capability.sequence), capability.dosKey);
  for (const KeySequence& known : CtrlCursorSequences()) bindCtrlCursor(known.sequence, known.dosKey);
  // Home and End: only where the entry gives the sequence no meaning at all.
  for (const KeySequence& known : HomeEndSequences())
    if (key_defined(known.sequence) == 0) bindOwnCode(known.sequence, known.dosKey);
}

}  // namespace platform
