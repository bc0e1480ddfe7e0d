/*
 * Collects bytes from standard input in line_ and hands out one line per Poll as a swipe. A
 * partial line survives between calls, and once ended_ is set the next Poll reports the end of
 * input without reading.
 */
#include "readers/typed_line_reader.h"

#include <algorithm>

#include "devices/key_events.h"

namespace readers {

std::optional<CharacterSwipe> TypedLineReader::Poll(int timeoutMs) {
  if (ended_) return CharacterSwipe{{}, "die Standardeingabe ist zu Ende, kein Durchzug mehr"};
  for (;;) {
    const auto newline = std::find(line_.begin(), line_.end(), '\n');
    // At the end of input the rest counts as a line even without its newline.
    if (newline != line_.end() || ended_) {
      std::string line(line_.begin(), newline);
      line_.erase(line_.begin(), newline == line_.end() ? newline : newline + 1);
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      if (line.empty() && !ended_) continue;  // an Enter alone is no swipe
      if (line.size() > devices::kMostTypedCharacters) {
        return CharacterSwipe{{}, "mehr als " + std::to_string(devices::kMostTypedCharacters) + " Zeichen in einem Durchzug"};
      }
      if (line.empty()) return CharacterSwipe{{}, "die Standardeingabe ist zu Ende, kein Durchzug kam"};
      return Checked({decode::SplitTypedSwipe(line), std::nullopt});
    }
    // A line far longer than any swipe is cut off here, so memory stays bounded.
    const size_t room = devices::kMostTypedCharacters * 2 > line_.size() ? devices::kMostTypedCharacters * 2 - line_.size() : 1;
    // Nothing new returns no swipe but keeps line_, so the next Poll continues the same line.
    const platform::InputDevice::ReadEnd end = input_->Read(line_, room, timeoutMs);
    if (end == platform::InputDevice::ReadEnd::kNothing) return std::nullopt;
    if (end == platform::InputDevice::ReadEnd::kGone) ended_ = true;
    // A finished line over the limit is refused above; this catches one that reaches twice the
    // limit with no newline yet.
    if (line_.size() >= devices::kMostTypedCharacters * 2 && std::find(line_.begin(), line_.end(), '\n') == line_.end()) {
      line_.clear();
      return CharacterSwipe{{}, "mehr als " + std::to_string(devices::kMostTypedCharacters) + " Zeichen in einem Durchzug"};
    }
  }
}

}  // namespace readers
