#include "tui/kit/edit_string.h"

#include <algorithm>

#include "tui/kit/cp437.h"
#include "tui/kit/keys.h"

namespace kit {
namespace {

constexpr int kScreenCells = kScreenCols * kScreenRows;

// Puts back what the editor changes outside its field, however it is left
// (a test script running out unwinds through here too).
class ScreenStateGuard {
 public:
  explicit ScreenStateGuard(Console& console)
      : console_(console),
        screen_(console.screen()),
        window_(screen_.window()),
        cursorX_(screen_.WhereX()),
        cursorY_(screen_.WhereY()),
        cursorVisible_(screen_.cursorVisible),
        breakCheck_(console.breakCheck) {}
  ~ScreenStateGuard() {
    screen_.SetWindow(window_.col1, window_.row1, window_.col2, window_.row2);
    screen_.CursorTo(cursorX_, cursorY_);
    screen_.cursorVisible = cursorVisible_;
    console_.breakCheck = breakCheck_;
  }
  ScreenStateGuard(const ScreenStateGuard&) = delete;
  ScreenStateGuard& operator=(const ScreenStateGuard&) = delete;

 private:
  Console& console_;
  TextScreen& screen_;
  Rect window_;
  int cursorX_, cursorY_;
  bool cursorVisible_;
  bool breakCheck_;
};

bool IsBlank(char c) { return c == ' '; }

// Cells are counted in screen order from the top-left cell; cells past the
// screen's end are not written.
void PutCell(TextScreen& screen, int offset, Cell cell) {
  if (offset >= 0 && offset < kScreenCells) screen.At(offset % kScreenCols + 1, offset / kScreenCols + 1) = cell;
}

class LineEditor {
 public:
  LineEditor(Console& console, int fieldOffset, int maxLength, uint8_t fieldAttr, uint8_t controlAttr,
             const EditFlags& flags, std::string startText)
      : console_(console),
        screen_(console.screen()),
        fieldOffset_(fieldOffset),
        maxLength_(maxLength),
        fieldAttr_(fieldAttr),
        controlAttr_(controlAttr),
        flags_(flags),
        startText_(std::move(startText)),
        text_(startText_),
        pos_(StartPosition()),
        insert_(flags.insertMode) {}

  // Runs until Enter (false) or Esc / Ctrl-C (true).
  bool Run() {
    Show();
    for (bool firstKey = true;; firstKey = false) {
      uint8_t code = console_.ReadKeyCode();
      if (code == key::kEnter) return false;
      if (code == key::kEsc || code == key::kCtrlC) {
        text_ = startText_;
        return true;
      }
      if (code == key::kExtended) {
        Command(console_.ReadKeyCode());
      } else if (code == key::kCtrlP) {
        uint8_t literal = console_.ReadKeyCode();
        // An extended key has no character to take; both of its codes go.
        if (literal == key::kExtended)
          console_.ReadKeyCode();
        else
          Character(literal, false);
      } else if (IsControlKey(code)) {
        ControlKey(code);
      } else if (code != 127) {
        Character(code, firstKey);
      }
      Show();
    }
  }

  // The result: the text without its outer blanks, shown so in the field.
  std::string Finish() {
    text_ = TrimBlanks(text_);
    pos_ = std::min(pos_, Length());
    Show();
    return text_;
  }

  // The field as it stands, and the cursor in it.
  void Show() {
    for (int i = 0; i <= maxLength_; ++i) {
      Cell cell{' ', fieldAttr_};
      if (i < static_cast<int>(text_.size())) {
        auto ch = static_cast<uint8_t>(text_[i]);
        cell = ch < 32 ? Cell{static_cast<uint8_t>(ch + 64), controlAttr_} : Cell{ch, fieldAttr_};
      }
      PutCell(screen_, fieldOffset_ + i, cell);
    }
    int cursor = std::min(fieldOffset_ + pos_, kScreenCells - 1);
    screen_.SetWindow(1, 1, kScreenCols, kScreenRows);
    screen_.CursorTo(cursor % kScreenCols + 1, cursor / kScreenCols + 1);
  }

 private:
  static bool IsControlKey(uint8_t code) { return code < 32; }

  int StartPosition() const { return flags_.cursorAtEnd ? static_cast<int>(text_.size()) : 0; }
  int Length() const { return static_cast<int>(text_.size()); }

  // Start of the word before the cursor.
  int PreviousWord() const {
    int p = pos_;
    while (p > 0 && IsBlank(text_[p - 1])) --p;
    while (p > 0 && !IsBlank(text_[p - 1])) --p;
    return p;
  }
  // Start of the word after the cursor (or the end of the text).
  int NextWord() const {
    int p = pos_;
    while (p < Length() && !IsBlank(text_[p])) ++p;
    while (p < Length() && IsBlank(text_[p])) ++p;
    return p;
  }

  void Command(uint8_t scan) {
    switch (scan) {
      case key::kLeft: pos_ = std::max(pos_ - 1, 0); break;
      case key::kRight: pos_ = std::min(pos_ + 1, Length()); break;
      case key::kHome: pos_ = 0; break;
      case key::kEnd: pos_ = Length(); break;
      case key::kCtrlLeft: pos_ = PreviousWord(); break;
      case key::kCtrlRight: pos_ = NextWord(); break;
      case key::kDel:
        if (pos_ < Length()) text_.erase(pos_, 1);
        break;
      case key::kCtrlEnd: text_.erase(pos_); break;
      case key::kCtrlHome:
        text_.erase(0, pos_);
        pos_ = 0;
        break;
      case key::kIns: insert_ = !insert_; break;
      default: break;  // F1 and every other key do nothing here
    }
  }

  void ControlKey(uint8_t code) {
    switch (code) {
      case key::kBackspace:
        if (pos_ > 0) text_.erase(--pos_, 1);
        break;
      case key::kCtrlY:
        text_.clear();
        pos_ = 0;
        break;
      case key::kCtrlT: text_.erase(pos_, NextWord() - pos_); break;
      case key::kCtrlR:
        text_ = startText_;
        pos_ = StartPosition();
        break;
      default: break;
    }
  }

  void Character(uint8_t ch, bool firstKey) {
    if (flags_.forceUpperCase) ch = Cp437UpperCase(ch);
    if (firstKey && flags_.clearOnFirstChar) {
      text_.clear();
      pos_ = 0;
    }
    if (insert_) {
      if (Length() >= maxLength_) return;
      text_.insert(text_.begin() + pos_, static_cast<char>(ch));
    } else {
      // Positions count from 0: the cell behind the field's last character
      // still takes one, so a 3-digit field can be given "1000" to refuse.
      if (pos_ > maxLength_) return;
      if (pos_ < Length())
        text_[pos_] = static_cast<char>(ch);
      else
        text_ += static_cast<char>(ch);
    }
    ++pos_;
  }

  Console& console_;
  TextScreen& screen_;
  const int fieldOffset_;  // screen cell of the field's first character, 0-based in screen order
  const int maxLength_;
  const uint8_t fieldAttr_, controlAttr_;
  const EditFlags flags_;
  const std::string startText_;
  std::string text_;
  int pos_;  // 0 = on the first character, Length() = behind the last
  bool insert_;
};

}  // namespace

std::string TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

bool EditString(Console& console, std::string_view prompt, const EditField& field, const EditFlags& flags,
                std::string& text) {
  ScreenStateGuard guard(console);
  // A Ctrl-C typed here abandons the edit, not the program.
  console.breakCheck = false;
  console.CursorNormal();

  const int length = std::clamp(field.maxLength, 0, kMaxEditLength);
  const int promptOffset = (field.row - 1) * kScreenCols + (field.col - 1);
  TextScreen& screen = console.screen();
  for (size_t i = 0; i < prompt.size(); ++i)
    PutCell(screen, promptOffset + static_cast<int>(i), {static_cast<uint8_t>(prompt[i]), field.colours.prompt});

  LineEditor editor(console, promptOffset + static_cast<int>(prompt.size()), length, field.colours.field,
                    field.colours.control, flags,
                    text.substr(0, length));
  bool escaped = editor.Run();
  text = editor.Finish();
  return escaped;
}

}  // namespace kit
