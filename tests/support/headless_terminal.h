#pragma once
// A terminal without a terminal: keys and mouse readings come from a script,
// the screen stays in the TextScreen for the test to read. When the script is
// used up and the program waits for input, ScriptExhausted is thrown so a
// test can never hang.

#include <deque>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "tui/kit/keys.h"
#include "tui/kit/terminal.h"

namespace testing_support {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the scripted input is used up") {}
};

class HeadlessTerminal : public kit::Terminal {
 public:
  // Typed text: one key per byte (CP437).
  void Type(std::string_view keys);
  // A key code as the backend hands it over: a byte, or kit::key::Extended(scan).
  void Key(int code);
  void Extended(uint8_t scan) { Key(kit::key::kExtendedFlag | scan); }
  // A left click: the button is down at (col, row) until the program reads
  // the mouse state, then the next reading shows it released.
  void Click(int col, int row, int buttons = 1);
  // An arbitrary sequence of mouse readings, consumed one per ReadMouse.
  void MouseReadings(std::vector<kit::MouseReading> readings);

  bool KeyAvailable() override;
  int TakeKey() override;
  void FlushKeys() override;
  void Idle() override;
  int MouseButtons() override;
  kit::MouseReading ReadMouse() override;
  void Beep() override { ++beeps; }
  void Present() override { ++presents; }

  bool ScriptEmpty() const { return events_.empty(); }

  int beeps = 0;
  int presents = 0;

 private:
  struct Event {
    bool isKey;
    int key;
    std::vector<kit::MouseReading> readings;
  };
  static constexpr long kMaxEmptyPolls = 10'000'000;
  std::deque<Event> events_;
  kit::MouseReading last_;
  long emptyPolls_ = 0;
};

}  // namespace testing_support
