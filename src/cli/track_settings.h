#pragma once
// Per-track settings for cards that are not ISO: --bpi 1=210,2=75,3=210 (the
// device's recording density) and --bits 1=7,2=5,3=5 (bits per character,
// parity included, that a track is read or built with).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "devices/msr_device.h"

namespace cli {

// A value for each track, index 0 is track 1; 0 where none was given.
using TrackValues = std::array<int, devices::kMsrTrackCount>;

struct TrackValuesParse {
  TrackValues values{};
  std::optional<std::string> error;  // German, naming the option and the track
};

// TRACK=VALUE pairs split by commas, each track at most once, each value one
// of `allowed` (a German list of them for the message).
TrackValuesParse ParseTrackValues(std::string_view option, std::string_view text, std::initializer_list<int> allowed,
                                  std::string_view allowedText);

// --bpi: 75 or 210 on any track; unnamed tracks keep their ISO density.
TrackValuesParse ParseBitsPerInch(std::string_view text);
devices::MsrDensities DensitiesOf(const TrackValues& bitsPerInch);
// --bits: 5 to 8 bits per character (the device's own range).
TrackValuesParse ParseBitsPerChar(std::string_view text);

}  // namespace cli
