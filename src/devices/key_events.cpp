/*
 * Decodes raw input events and gathers the characters they type until a swipe ends. The swipe in
 * progress is in text_; when a pause and not Enter ended it, the key that revealed this is already
 * the next swipe's and goes to next_. After kSwipeEnded the caller has to fetch both text and
 * fault before it feeds another key, or the two swipes run together.
 */
#include "devices/key_events.h"

#include <array>
#include <cstring>

namespace devices {

namespace {

constexpr uint16_t kLeftShift = 42, kRightShift = 54, kEnter = 28, kKeypadEnter = 96;

// The US layout by key code (linux/input-event-codes.h): unshifted, shifted.
struct KeyCharacters {
  char plain;
  char shifted;
};

constexpr std::array<KeyCharacters, 84> MakeLayout() {
  // Codes not filled below stay 0, which stands for a key without a character. The table ends with
  // the keypad's 13 keys, 71 to 83.
  std::array<KeyCharacters, 84> layout{};
  const char* digits = "1234567890";
  const char* digitShifts = "!@#$%^&*()";
  for (int i = 0; i < 10; ++i) layout[2 + i] = {digits[i], digitShifts[i]};
  layout[12] = {'-', '_'};
  layout[13] = {'=', '+'};
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  const int firsts[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    // Codes run on along a row of keys: 'e' is third in its row, so 16 + 2 = 18.
    for (int i = 0; rows[r][i]; ++i) layout[firsts[r] + i] = {rows[r][i], static_cast<char>(rows[r][i] - 'a' + 'A')};
  }
  layout[26] = {'[', '{'};
  layout[27] = {']', '}'};
  layout[39] = {';', ':'};
  layout[40] = {'\'', '"'};
  layout[41] = {'`', '~'};
  layout[43] = {'\\', '|'};
  layout[51] = {',', '<'};
  layout[52] = {'.', '>'};
  layout[53] = {'/', '?'};
  layout[55] = {'*', '*'};  // keypad
  layout[57] = {' ', ' '};
  const char* keypad = "789-456+1230.";
  for (int i = 0; keypad[i]; ++i) layout[71 + i] = {keypad[i], keypad[i]};
  return layout;
}

constexpr std::array<KeyCharacters, 84> kUsLayout = MakeLayout();

// The character a key gives in the US layout, or 0 when it gives none.
char UsLayoutCharacter(uint16_t code, bool shift) {
  if (code >= kUsLayout.size()) return 0;
  return shift ? kUsLayout[code].shifted : kUsLayout[code].plain;
}

template <typename T>
T LittleEndian(const uint8_t* bytes) {
  T value{};
  // Built byte by byte, so the host's own byte order does not matter.
  for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>(value | static_cast<T>(bytes[i]) << (8 * i));
  return value;
}

}  // namespace

InputEvent DecodeInputEvent(std::span<const uint8_t, kInputEventSize> bytes) {
  const auto seconds = LittleEndian<uint64_t>(bytes.data());
  const auto micros = LittleEndian<uint64_t>(bytes.data() + 8);
  return {static_cast<double>(static_cast<int64_t>(seconds)) + static_cast<double>(static_cast<int64_t>(micros)) / 1e6,
          LittleEndian<uint16_t>(bytes.data() + 16), LittleEndian<uint16_t>(bytes.data() + 18),
          static_cast<int32_t>(LittleEndian<uint32_t>(bytes.data() + 20))};
}

KeyTyping::Step KeyTyping::Take(const InputEvent& event) {
  if (event.type != kEventKey) return Step::kNothing;
  if (event.code == kLeftShift || event.code == kRightShift) {
    // A repeat (2) counts as still held.
    shift_ = event.value != 0;
    return Step::kNothing;
  }
  if (event.value != 1) return Step::kNothing;  // releases and repeats type nothing
  // Before the first key lastKey_ is -1 and there is no pause. Keys at 10.00 and 10.25 s are 0.25
  // s apart, more than 0.1, so the later one ends the swipe, provided something was typed.
  const bool paused = lastKey_ >= 0 && event.seconds - lastKey_ > kSwipePauseSeconds;
  lastKey_ = event.seconds;
  const bool ended = paused && Typing();
  if (event.code == kEnter || event.code == kKeypadEnter) {
    if (ended) return Step::kSwipeEnded;  // the Enter of a swipe that follows none: nothing to start
    return Typing() ? Step::kSwipeEnded : Step::kNothing;
  }
  std::string& into = ended ? next_ : text_;
  const char c = UsLayoutCharacter(event.code, shift_);
  if (c == 0) {
    // The first fault is kept, as later ones may only follow from it.
    if (!ended && !fault_) {
      fault_ = "Taste mit Code " + std::to_string(event.code) + " gibt im US-Layout der Kartenleser kein Zeichen";
    }
  } else if (into.size() >= kMostTypedCharacters) {
    if (!ended && !fault_) fault_ = "mehr als " + std::to_string(kMostTypedCharacters) + " Zeichen in einem Durchzug";
  } else {
    into += c;
  }
  return ended ? Step::kSwipeEnded : Step::kTyped;
}

std::string KeyTyping::TakeText() {
  std::string text = std::move(text_);
  text_ = std::move(next_);
  next_.clear();
  return text;
}

std::optional<std::string> KeyTyping::TakeFault() {
  std::optional<std::string> fault = std::move(fault_);
  // Moving out of an optional leaves it engaged; without the reset Typing() would stay true.
  fault_.reset();
  return fault;
}

}  // namespace devices
