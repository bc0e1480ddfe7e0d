#include "decode/typed_swipe.h"

#include <algorithm>

#include "decode/track_building.h"

namespace decode {

namespace {

constexpr std::string_view kStarts = "%;+";

// The track a reader marks as unread: its sentinels around an 'E'.
bool IsUnreadMark(std::string_view text) {
  return text.size() == 3 && kStarts.find(text[0]) != std::string_view::npos && text[1] == 'E' && text[2] == '?';
}

}  // namespace

TypedSwipe SplitTypedSwipe(std::string_view text) {
  TypedSwipe swipe;
  size_t at = 0;
  while (at < text.size()) {
    const char start = text[at];
    if (kStarts.find(start) == std::string_view::npos) {
      swipe.stray += start;
      ++at;
      continue;
    }
    // A track ends at its end sentinel; a reader that lost it leaves the
    // next track's start sentinel (or the end of the line) to end it.
    size_t end = at + 1;
    while (end < text.size() && text[end] != '?' && kStarts.find(text[end]) == std::string_view::npos) ++end;
    if (end < text.size() && text[end] == '?') ++end;
    const std::string_view piece = text.substr(at, end - at);
    const bool secondSemicolon = start == ';' && std::any_of(swipe.tracks.begin(), swipe.tracks.end(),
                                                             [](const TypedTrack& t) { return t.track == 2; });
    const int track = start == '%' ? 1 : start == '+' || secondSemicolon ? 3 : 2;
    if (std::none_of(swipe.tracks.begin(), swipe.tracks.end(), [&](const TypedTrack& t) { return t.track == track; })) {
      swipe.tracks.push_back({track, std::string(piece), IsUnreadMark(piece)});
    } else {
      swipe.stray += piece;
    }
    at = end;
  }
  std::sort(swipe.tracks.begin(), swipe.tracks.end(), [](const TypedTrack& a, const TypedTrack& b) { return a.track < b.track; });
  return swipe;
}

bool LooksTyped(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos || kStarts.find(line[first]) == std::string_view::npos) return false;
  return line.find('?', first) != std::string_view::npos;
}

RebuiltTrack RebuildTrack(const TypedTrack& typed) {
  RebuiltTrack rebuilt;
  rebuilt.track = typed.track;
  if (typed.unread) {
    rebuilt.readError = "der Leser meldet Spur " + std::to_string(typed.track) + " als nicht gelesen";
    return rebuilt;
  }
  // Some readers open track 3 with '+'; on the card it starts as every 5-bit track does.
  std::string text = typed.text;
  if (typed.track == 3 && !text.empty() && text[0] == '+') text[0] = ';';
  TrackBuild build = BuildTrack(text, typed.track, DefaultLeadingZeros(typed.track));
  if (build.error) {
    rebuilt.readError = "die Zeichen des Lesers ergeben keine Spur " + std::to_string(typed.track) + ": " + *build.error;
  } else {
    rebuilt.record = build.record;
  }
  return rebuilt;
}

}  // namespace decode
