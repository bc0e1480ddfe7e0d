#pragma once
// A keyboard-wedge card reader as the kernel's event device shows it: key
// events in the US layout these readers use, turned into the characters of
// one swipe. Key codes, not the desktop's keymap, decide the characters, so
// a German or French layout cannot turn '^', ';' or '?' into others.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace devices {

// struct input_event on 64-bit Linux: seconds, microseconds, type, code, value.
inline constexpr size_t kInputEventSize = 24;
inline constexpr uint16_t kEventKey = 1;  // EV_KEY

struct InputEvent {
  double seconds = 0;  // the kernel's time stamp
  uint16_t type = 0;
  uint16_t code = 0;
  int32_t value = 0;  // a key: 1 pressed, 0 released, 2 repeated
};

InputEvent DecodeInputEvent(std::span<const uint8_t, kInputEventSize> bytes);

// More characters than three full tracks and their sentinels: no swipe.
inline constexpr size_t kMostTypedCharacters = 512;
// A pause this long between two keys ends a swipe that sent no Enter.
inline constexpr double kSwipePauseSeconds = 0.1;

// One swipe typed key by key. Shift is followed across presses and releases;
// other events (synchronisation, scan codes, releases) are passed over.
class KeyTyping {
 public:
  enum class Step { kNothing, kTyped, kSwipeEnded };

  // kSwipeEnded on Enter, or when this key came after a pause that ended the
  // swipe before it (the key then starts the next swipe).
  Step Take(const InputEvent& event);

  bool Typing() const { return !text_.empty() || fault_.has_value(); }
  // The swipe typed so far, or why it is none (German); starts afresh.
  std::string TakeText();
  std::optional<std::string> TakeFault();

 private:
  bool shift_ = false;
  double lastKey_ = -1;
  std::string text_;
  std::string next_;  // the first key of the swipe after a pause
  std::optional<std::string> fault_;
};

}  // namespace devices
