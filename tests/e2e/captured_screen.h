#pragma once
// The pane as cells: `tmux capture-pane -p -e` output (text with SGR escape
// sequences) parsed into glyphs and colours.

#include <string>
#include <vector>

namespace e2e {

struct CapturedCell {
  std::string glyph = " ";  // UTF-8
  int foreground = -1;      // ANSI colour number 0..255, -1 the terminal's default
  int background = -1;
  bool bold = false;
  bool operator==(const CapturedCell&) const = default;
};

class CapturedScreen {
 public:
  explicit CapturedScreen(const std::string& captureWithEscapes);

  // 1-based like the program's screen; cells beyond a row's captured text are
  // default blanks.
  CapturedCell At(int col, int row) const;
  // The glyphs of a row, trailing blanks included up to cols.
  std::string Row(int row, int cols = 80) const;

 private:
  std::vector<std::vector<CapturedCell>> rows_;
};

// The bit digits echoed into the bit field (screen rows 5 to 16) of a plain capture.
int BitFieldDigits(const std::string& pane);

}  // namespace e2e
