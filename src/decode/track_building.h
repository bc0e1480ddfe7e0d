#pragma once
// Building a track from its text: the track's character set, odd parity, the
// LRC after the end sentinel, clocking zeros before and after, and the decode
// window where the sentinel search puts it.

#include <optional>
#include <string>
#include <string_view>

#include "model/card_record.h"

namespace decode {

struct TrackBuild {
  model::CardRecord record;
  std::optional<std::string> error;  // German; record is empty then
};

// Track 1 takes the 7-bit characters blank to '_', tracks 2 and 3 the 5-bit
// characters '0' to '?'. The text is UTF-8. The same number of zeros follows
// the track as leads it, as far as the record's 1024 cells allow.
TrackBuild BuildTrack(std::string_view text, int track, int leadingZeros);

// The zeros before a track unless told otherwise: 61 for tracks 1 and 3, 22 for 2.
int DefaultLeadingZeros(int track);

}  // namespace decode
