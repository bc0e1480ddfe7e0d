#pragma once
// What a reader that decodes the card itself gives for one swipe: the
// characters of its tracks, each between its sentinels, as keyboard-wedge
// readers type them (%B...^...?;...=...?) and HID readers report them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/card_record.h"

namespace decode {

struct TypedTrack {
  int track = 0;       // 1..3
  std::string text;    // start sentinel to end sentinel, as typed
  bool unread = false; // the reader could not read it (%E?, ;E?, +E?, or a failed status)
};

struct TypedSwipe {
  std::vector<TypedTrack> tracks;  // in track order, each at most once
  std::string stray;               // characters outside every track (ignored, but worth a word)
};

// Splits a swipe's text into tracks by their start sentinels: '%' opens
// track 1, ';' track 2 (a second ';' track 3, as some readers send it), '+'
// track 3; each runs to its '?' (or to the next start sentinel or the end,
// when the reader lost its end sentinel).
TypedSwipe SplitTypedSwipe(std::string_view text);

// Whether a line looks like a typed swipe: it opens with a start sentinel
// and holds an end sentinel (a text of bits never does).
bool LooksTyped(std::string_view line);

// A typed track as cells: the characters encoded as the card carries them,
// behind the leading zeros a card usually has; or why there are none (German:
// the reader marked the track unread, or its characters are not the track's).
struct RebuiltTrack {
  int track = 0;
  model::CardRecord record;
  std::optional<std::string> readError;
};
RebuiltTrack RebuildTrack(const TypedTrack& typed);

}  // namespace decode
