#pragma once
// A text of what keyboard-wedge readers typed: one swipe a line, each track
// between its sentinels (%B...^...?;...=...?). Its tracks become cells built
// from the characters, as the card carries them.

#include <string>
#include <string_view>

#include "formats/input_file.h"

namespace formats {

// Whether the text's first line that holds anything is a typed swipe.
bool IsTypedText(std::string_view text);

// Every swipe's tracks, in order; a line that is no typed swipe is an error
// naming it, and so is a text of more than storage::kMostTracks tracks.
InputReading TracksFromTypedText(const std::string& path, std::string_view text);

}  // namespace formats
