/*
 * Translates terminal input into DOS key codes. Single bytes and curses key codes go through plain
 * switches, escape sequences and capability names are offered as tables, and bytes from 0x80 up go
 * through a decoder. Only the decoder keeps state between calls, namely the unfinished sequence in
 * pending_, so its bytes must come in order and an ASCII byte in between has to be reported
 * through Interrupt.
 */
#include "platform/key_map.h"

#include <array>

#include "tui/kit/cp437.h"
#include "tui/kit/keys.h"
#include "platform/curses_api.h"

namespace platform {

namespace key = kit::key;

std::optional<int> DosKeyForByte(int byte) {
  switch (byte) {
    case 0: return std::nullopt;
    case 127: return key::kBackspace;
    case '\r':
    case '\n': return key::kEnter;
    default: return byte;
  }
}

std::optional<int> DosKeyForCursesKey(int cursesKey) {
  // The codes are consecutive, so KEY_F(3) becomes kF1 + 2. F11 and above reach the switch and
  // give nothing.
  if (cursesKey >= KEY_F(1) && cursesKey <= KEY_F(10)) return key::Extended(key::kF1 + (cursesKey - KEY_F(1)));
  switch (cursesKey) {
    // A1, A3, C1 and C3 are the corners of the keypad; some terminal entries name Home and End as
    // Find and Select.
    case KEY_HOME: case KEY_A1: case KEY_FIND: return key::Extended(key::kHome);
    case KEY_UP: return key::Extended(key::kUp);
    case KEY_PPAGE: case KEY_A3: return key::Extended(key::kPgUp);
    case KEY_LEFT: return key::Extended(key::kLeft);
    case KEY_RIGHT: return key::Extended(key::kRight);
    case KEY_END: case KEY_C1: case KEY_SELECT: return key::Extended(key::kEnd);
    case KEY_DOWN: return key::Extended(key::kDown);
    case KEY_NPAGE: case KEY_C3: return key::Extended(key::kPgDn);
    case KEY_IC: return key::Extended(key::kIns);
    case KEY_DC: return key::Extended(key::kDel);
    case KEY_BACKSPACE: return key::kBackspace;
    case KEY_ENTER: return key::kEnter;
    default: return std::nullopt;
  }
}

std::span<const KeySequence> CtrlCursorSequences() {
  // Static storage keeps the returned span valid after the call.
  static constexpr std::array<KeySequence, 16> kSequences = {{
      // xterm and most of its followers (VTE, kitty, tmux, screen)
      {"\033[1;5D", key::Extended(key::kCtrlLeft)},
      {"\033[1;5C", key::Extended(key::kCtrlRight)},
      {"\033[1;5H", key::Extended(key::kCtrlHome)},
      {"\033[1;5F", key::Extended(key::kCtrlEnd)},
      // xterm in application cursor mode, PuTTY
      {"\033O5D", key::Extended(key::kCtrlLeft)},
      {"\033O5C", key::Extended(key::kCtrlRight)},
      {"\033O5H", key::Extended(key::kCtrlHome)},
      {"\033O5F", key::Extended(key::kCtrlEnd)},
      // rxvt, urxvt
      {"\033Od", key::Extended(key::kCtrlLeft)},
      {"\033Oc", key::Extended(key::kCtrlRight)},
      {"\033[7^", key::Extended(key::kCtrlHome)},
      {"\033[8^", key::Extended(key::kCtrlEnd)},
      // older xterm and the Linux console with a patched keymap
      {"\033[5D", key::Extended(key::kCtrlLeft)},
      {"\033[5C", key::Extended(key::kCtrlRight)},
      {"\033[1;5~", key::Extended(key::kCtrlHome)},
      {"\033[4;5~", key::Extended(key::kCtrlEnd)},
  }};
  return kSequences;
}

std::span<const KeySequence> HomeEndSequences() {
  static constexpr std::array<KeySequence, 4> kSequences = {{
      {"\033[1~", key::Extended(key::kHome)},
      {"\033[4~", key::Extended(key::kEnd)},
      {"\033[7~", key::Extended(key::kHome)},
      {"\033[8~", key::Extended(key::kEnd)},
  }};
  return kSequences;
}

std::span<const KeySequence> CtrlCursorCapabilities() {
  // Here the sequence field holds a capability name, which must be looked up in the terminal entry
  // before it can match input.
  static constexpr std::array<KeySequence, 4> kNames = {{
      {"kLFT5", key::Extended(key::kCtrlLeft)},
      {"kRIT5", key::Extended(key::kCtrlRight)},
      {"kHOM5", key::Extended(key::kCtrlHome)},
      {"kEND5", key::Extended(key::kCtrlEnd)},
  }};
  return kNames;
}

TypedTextDecoder::Result TypedTextDecoder::Feed(uint8_t byte) {
  if ((byte & 0xC0) == 0x80) {  // a continuation byte
    if (pending_.empty()) return {Outcome::kDropped};
    pending_ += static_cast<char>(byte);
    if (pending_.size() < expected_) return {Outcome::kPending};
    size_t at = 0;
    // For the bytes C3 A4, the first gives kPending and the second completes U+00E4, which comes
    // out as CP437 byte 0x84.
    const char32_t codePoint = kit::DecodeUtf8(pending_, at);
    pending_.clear();
    auto cp437 = kit::UnicodeToCp437(codePoint);
    // A result below 0x80 would be taken for an ASCII or control key.
    if (!cp437 || *cp437 < 0x80) return {Outcome::kDropped};
    return {Outcome::kKey, *cp437};
  }
  // After C3 C3 the answer is kDropped for the first byte, yet the second is already held, so a
  // following A4 still yields its key.
  const bool interrupted = !pending_.empty();
  pending_.clear();
  const int length = kit::Utf8SequenceLength(byte);
  if (length < 2) return {Outcome::kDropped};
  pending_ += static_cast<char>(byte);
  // Meaningful only while pending_ is not empty.
  expected_ = static_cast<size_t>(length);
  return {interrupted ? Outcome::kDropped : Outcome::kPending};
}

bool TypedTextDecoder::Interrupt() {
  const bool unfinished = !pending_.empty();
  pending_.clear();
  return unfinished;
}

}  // namespace platform
