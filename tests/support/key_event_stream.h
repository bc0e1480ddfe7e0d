#pragma once
// What a keyboard-wedge card reader sends for a swipe, built from the
// kernel's own definitions (struct input_event, KEY_*): each character as the
// US keyboard types it (shift held for upper case and the shifted symbols),
// a synchronisation after each press, Enter at the end.

#include <linux/input.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The key and shift that type a character on a US keyboard.
inline std::pair<uint16_t, bool> UsKey(char c) {
  static const std::map<char, std::pair<uint16_t, bool>> keys = [] {
    std::map<char, std::pair<uint16_t, bool>> k;
    const uint16_t digits[] = {KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9};
    const char* shiftedDigits = ")!@#$%^&*(";
    for (int i = 0; i < 10; ++i) {
      k['0' + i] = {digits[i], false};
      k[shiftedDigits[i]] = {digits[i], true};
    }
    const uint16_t letters[] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
                                KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
                                KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
    for (int i = 0; i < 26; ++i) {
      k['a' + i] = {letters[i], false};
      k['A' + i] = {letters[i], true};
    }
    const std::pair<char, std::pair<uint16_t, bool>> symbols[] = {
        {' ', {KEY_SPACE, false}},      {'-', {KEY_MINUS, false}},     {'_', {KEY_MINUS, true}},
        {'=', {KEY_EQUAL, false}},      {'+', {KEY_EQUAL, true}},      {'[', {KEY_LEFTBRACE, false}},
        {'{', {KEY_LEFTBRACE, true}},   {']', {KEY_RIGHTBRACE, false}}, {'}', {KEY_RIGHTBRACE, true}},
        {';', {KEY_SEMICOLON, false}},  {':', {KEY_SEMICOLON, true}},  {'\'', {KEY_APOSTROPHE, false}},
        {'"', {KEY_APOSTROPHE, true}},  {'`', {KEY_GRAVE, false}},     {'~', {KEY_GRAVE, true}},
        {'\\', {KEY_BACKSLASH, false}}, {'|', {KEY_BACKSLASH, true}},  {',', {KEY_COMMA, false}},
        {'<', {KEY_COMMA, true}},       {'.', {KEY_DOT, false}},       {'>', {KEY_DOT, true}},
        {'/', {KEY_SLASH, false}},      {'?', {KEY_SLASH, true}}};
    for (const auto& [character, key] : symbols) k[character] = key;
    return k;
  }();
  const auto found = keys.find(c);
  if (found == keys.end()) throw std::invalid_argument(std::string("no US key types ") + c);
  return found->second;
}

class KeyEventStream {
 public:
  explicit KeyEventStream(double startSeconds = 1000) : now_(startSeconds) {}

  // Presses and releases one key; the reader types a key every 2 ms.
  KeyEventStream& Key(uint16_t code) {
    Event(EV_KEY, code, 1);
    Event(EV_SYN, SYN_REPORT, 0);
    Event(EV_KEY, code, 0);
    Event(EV_SYN, SYN_REPORT, 0);
    now_ += 0.002;
    return *this;
  }
  KeyEventStream& Type(const std::string& text) {
    for (char c : text) {
      const auto [code, shift] = UsKey(c);
      if (shift) Event(EV_KEY, KEY_LEFTSHIFT, 1);
      Key(code);
      if (shift) Event(EV_KEY, KEY_LEFTSHIFT, 0);
    }
    return *this;
  }
  KeyEventStream& Enter() { return Key(KEY_ENTER); }
  KeyEventStream& Pause(double seconds) {
    now_ += seconds;
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  void Event(uint16_t type, uint16_t code, int32_t value) {
    input_event e{};
    e.time.tv_sec = static_cast<time_t>(now_);
    e.time.tv_usec = static_cast<suseconds_t>((now_ - static_cast<double>(e.time.tv_sec)) * 1e6);
    e.type = type;
    e.code = code;
    e.value = value;
    const auto* raw = reinterpret_cast<const uint8_t*>(&e);
    bytes_.insert(bytes_.end(), raw, raw + sizeof e);
  }

  double now_;
  std::vector<uint8_t> bytes_;
};

// A MagTek-style HID swipe report: status, length, card kind, three 110-byte track fields.
inline std::vector<uint8_t> HidReport(const std::string (&tracks)[3], const uint8_t (&status)[3] = {0, 0, 0},
                                      uint8_t cardKind = 0) {
  std::vector<uint8_t> report(337, 0);
  for (int t = 0; t < 3; ++t) {
    report[static_cast<size_t>(t)] = status[t];
    report[3 + static_cast<size_t>(t)] = static_cast<uint8_t>(tracks[t].size());
    std::memcpy(report.data() + 7 + 110 * t, tracks[t].data(), tracks[t].size());
  }
  report[6] = cardKind;
  return report;
}

}  // namespace testing_support
