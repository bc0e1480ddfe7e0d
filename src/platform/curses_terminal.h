#pragma once
// The text screen on a real terminal through ncurses: only changed cells are
// sent, CP437 shown as Unicode (or as ASCII and line drawing without UTF-8),
// DOS attributes as terminal colours, terminal keys as DOS key codes, typed
// UTF-8 as CP437, and the mouse.

#include <array>
#include <cstdio>
#include <deque>
#include <unordered_map>

#include "tui/kit/terminal.h"
#include "tui/kit/text_screen.h"
#include "platform/changed_cells.h"
#include "platform/colour_map.h"
#include "platform/key_map.h"

struct screen;  // ncurses' SCREEN

namespace platform {

class CursesTerminal : public kit::Terminal {
 public:
  // On the process's terminal (standard input and output, $TERM).
  explicit CursesTerminal(kit::TextScreen& screen);
  // On the given streams with the given terminal type (nullptr: $TERM), for
  // example a pipe. Throws std::runtime_error when the type is unknown or
  // cannot place the cursor.
  CursesTerminal(kit::TextScreen& screen, FILE* out, FILE* in, const char* terminalType);
  // Only one at a time: it also prepares the restore that the signal
  // handlers of signal_restore.h carry out.
  // Gives the terminal back as it was.
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  bool KeyAvailable() override;
  int TakeKey() override;
  void FlushKeys() override;
  // Presents, then waits up to 50 ms for input. Throws std::runtime_error
  // when the input has come to its end.
  void Idle() override;
  int MouseButtons() override;
  kit::MouseReading ReadMouse() override;
  void Beep() override;
  void Present() override;

  // Sends every cell again with the next Present.
  void Repaint();

 private:
  void SetUpColours();
  void SetUpOwnKeys();

  // Reads what the terminal has sent, waiting up to waitMs for the first
  // byte; returns how many keys and events it read.
  int Pump(int waitMs);
  // Pump and present when their intervals are due; cheap otherwise.
  void PollWhenDue();
  void Handle(int cursesKey);
  void HandleMouse();
  void QueueKey(int dosKey);
  void CheckSize();

  void DrawCell(int col, int row, const kit::Cell& cell);
  short PairFor(const CellColours& colours);
  void ShowSizeNotice();
  void PlaceCursor();

  kit::TextScreen& screen_;
  struct screen* terminal_ = nullptr;
  int inputFd_;
  int silentWakeups_ = 0;
  bool utf8_ = false;
  ColourDepth depth_ = ColourDepth::kMonochrome;
  // Colour pairs by foreground * 8 + background, allocated on first use;
  // 0 not yet allocated, -1 none left.
  std::array<short, 16 * 8> pairs_{};
  short nextPair_ = 1;

  ShownCells shown_{};
  bool repaintAll_ = true;
  bool tooSmall_ = false;
  int cursorShape_ = -1;  // as last given to curs_set

  std::deque<int> keys_;
  TypedTextDecoder typed_;
  std::unordered_map<int, int> ownKeys_;  // ncurses code -> DOS key, beyond DosKeyForCursesKey

  std::deque<kit::MouseReading> mouseEvents_;  // not yet read by ReadMouse
  kit::MouseReading mouse_;                    // the last reading handed out

  long lastPollMs_ = 0;
  long lastPresentMs_ = 0;
};

}  // namespace platform
