#include "support/headless_terminal.h"

#include "tui/kit/keys.h"

namespace testing_support {

void HeadlessTerminal::Type(std::string_view keys) {
  for (char c : keys) Key(static_cast<uint8_t>(c));
}

void HeadlessTerminal::Key(int code) { events_.push_back({true, code, {}}); }

void HeadlessTerminal::Click(int col, int row, int buttons) {
  MouseReadings({{col, row, buttons}, {col, row, 0}});
}

void HeadlessTerminal::MouseReadings(std::vector<kit::MouseReading> readings) {
  events_.push_back({false, 0, std::move(readings)});
}

bool HeadlessTerminal::KeyAvailable() {
  if (events_.empty()) {
    // A loop that only a key can end (a card read polls without waiting)
    // would otherwise spin for ever.
    if (++emptyPolls_ > kMaxEmptyPolls) throw ScriptExhausted();
    return false;
  }
  emptyPolls_ = 0;
  return events_.front().isKey;
}

int HeadlessTerminal::TakeKey() {
  if (!KeyAvailable()) throw std::logic_error("TakeKey without a waiting key");
  int code = events_.front().key;
  events_.pop_front();
  return code;
}

void HeadlessTerminal::FlushKeys() {
  while (KeyAvailable()) events_.pop_front();
}

void HeadlessTerminal::Idle() {
  if (events_.empty()) throw ScriptExhausted();
  // Mouse readings that nobody asks for (a pointer moving about) pass by.
  if (!events_.front().isKey && MouseButtons() == 0) events_.pop_front();
}

// Between scripted readings the buttons are up and the pointer rests.
int HeadlessTerminal::MouseButtons() {
  if (events_.empty() || events_.front().isKey) return 0;
  return events_.front().readings.front().buttons;
}

kit::MouseReading HeadlessTerminal::ReadMouse() {
  if (events_.empty() || events_.front().isKey) return {last_.col, last_.row, 0};
  auto& readings = events_.front().readings;
  last_ = readings.front();
  readings.erase(readings.begin());
  if (readings.empty()) events_.pop_front();
  return last_;
}

}  // namespace testing_support
