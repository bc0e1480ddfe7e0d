/*
 * Checks how KeyTyping turns Linux key events into the text of a swipe. Feed cuts a byte stream
 * into events, hands them over one by one and, whenever a swipe ends, files either its fault or
 * its text. The tests make their streams with KeyEventStream, or from raw input_event values, and
 * compare the two lists.
 */
#include "devices/key_events.h"

#include <gtest/gtest.h>

#include <linux/input.h>

#include <string>
#include <vector>

#include "support/key_event_stream.h"

namespace {

using testing_support::KeyEventStream;

struct Typed {
  std::vector<std::string> swipes;
  std::vector<std::string> faults;
};

// Feeds the events as the kernel sends them; collects what each swipe typed.
Typed Feed(const std::vector<uint8_t>& bytes) {
  devices::KeyTyping typing;
  Typed typed;
  // A tail shorter than one event is dropped, so the span never reaches past the bytes.
  for (size_t at = 0; at + devices::kInputEventSize <= bytes.size(); at += devices::kInputEventSize) {
    const auto event = devices::DecodeInputEvent(
        std::span<const uint8_t, devices::kInputEventSize>(bytes.data() + at, devices::kInputEventSize));
    if (typing.Take(event) != devices::KeyTyping::Step::kSwipeEnded) continue;
    // The fault is asked for first: a swipe that has one adds no text to swipes.
    if (auto fault = typing.TakeFault()) typed.faults.push_back(*fault);
    else typed.swipes.push_back(typing.TakeText());
  }
  return typed;
}

std::string Range(char first, char last) {
  std::string text;
  // Both ends are included. last must lie below the highest char value, or the condition would
  // hold for ever.
  for (char c = first; c <= last; ++c) text += c;
  return text;
}

TEST(KeyTyping, EveryCharacterOfTheIsoTracksComesThroughTheUsLayout) {
  // Track 1's characters are blank to '_', tracks 2 and 3's '0' to '?'.
  for (const std::string& text : {Range(' ', '_'), Range('0', '?'), std::string("%B4111^DOE/J^2912?;4111=2912?")}) {
    const Typed typed = Feed(KeyEventStream().Type(text).Enter().bytes());
    ASSERT_EQ(typed.swipes.size(), 1u) << text;
    EXPECT_EQ(typed.swipes[0], text);
    EXPECT_TRUE(typed.faults.empty());
  }
}

TEST(KeyTyping, APauseEndsASwipeThatSentNoEnter) {
  // Only the pause separates the two texts; the single Enter ends the second.
  const Typed typed = Feed(KeyEventStream().Type(";123?").Pause(0.3).Type(";456?").Enter().bytes());
  EXPECT_EQ(typed.swipes, (std::vector<std::string>{";123?", ";456?"}));
}

TEST(KeyTyping, RightShiftAndRepeatsAreFollowed) {
  std::vector<uint8_t> bytes = KeyEventStream().Type(";1").bytes();
  // '?' with the right shift key, and a repeat report that types nothing more.
  input_event events[] = {{{1000, 100000}, EV_KEY, KEY_RIGHTSHIFT, 1}, {{1000, 100000}, EV_KEY, KEY_SLASH, 1},
                          {{1000, 100000}, EV_KEY, KEY_SLASH, 2},       {{1000, 100000}, EV_KEY, KEY_SLASH, 0},
                          {{1000, 100000}, EV_KEY, KEY_RIGHTSHIFT, 0},  {{1000, 100000}, EV_KEY, KEY_ENTER, 1}};
  // The structs are appended as raw memory, the form in which the kernel delivers them. Values 1,
  // 2 and 0 mean press, repeat and release, so the slash must give one '?' and the press of Enter
  // alone ends the swipe.
  const auto* raw = reinterpret_cast<const uint8_t*>(events);
  bytes.insert(bytes.end(), raw, raw + sizeof events);
  EXPECT_EQ(Feed(bytes).swipes, (std::vector<std::string>{";1?"}));
}

TEST(KeyTyping, AKeyTheLayoutDoesNotMapOrAnEndlessSwipeIsAFault) {
  const Typed unmapped = Feed(KeyEventStream().Type(";1").Key(KEY_F5).Type("?").Enter().bytes());
  ASSERT_EQ(unmapped.faults.size(), 1u);
  EXPECT_EQ(unmapped.faults[0], "Taste mit Code 63 gibt im US-Layout der Kartenleser kein Zeichen");

  KeyEventStream endless;
  // Far over the limit of 512, yet the whole run must give one fault, not one for each further
  // character.
  for (int i = 0; i < 10000; ++i) endless.Type("7");
  const Typed tooLong = Feed(endless.Enter().bytes());
  ASSERT_EQ(tooLong.faults.size(), 1u);
  EXPECT_EQ(tooLong.faults[0], "mehr als 512 Zeichen in einem Durchzug");
}

}  // namespace
