#pragma once
// A track's text as the user gives it, made fit to be written: with its
// sentinels, and short enough for the card.

#include <optional>
#include <string>
#include <string_view>

#include "devices/msr_protocol.h"
#include "model/card_record.h"
#include "storage/bit_text.h"

namespace cli {

struct SentinelledText {
  std::string text;
  std::optional<std::string> added;  // which sentinels were added (German), to say so
  std::optional<std::string> error;  // why the text cannot become a readable track (German)
};

// The start sentinel (% in the 7-bit coding, ; in the 5-bit one) and the end
// sentinel ? are added where missing; a sentinel amid the data would end the
// track there for every reader, so such a text is refused. track names the
// track in messages.
SentinelledText WithSentinels(std::string_view text, int track, int bitsPerChar);

// A track built from its text: sentinels added where missing, the coding of
// bitsPerChar (7 or 5; 0: the track's ISO coding), leadingZeros before it,
// and checked to fit a card at the density.
struct TextTrack {
  model::CardRecord record;
  std::optional<std::string> added;  // as WithSentinels says
  std::optional<std::string> error;  // German, naming the track
};
TextTrack BuildTextTrack(std::string_view text, int track, int bitsPerChar, int leadingZeros,
                         devices::MsrDensity density);

// Why a track's cells, from the first cell to the last 1, do not fit a card
// at this density; none when they fit.
std::optional<std::string> TooLongForTheCard(const storage::TrackCells& cells, int track, devices::MsrDensity density);

}  // namespace cli
