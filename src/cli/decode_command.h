#pragma once
// magstripe decode: every track of every input decoded, identified and shown
// as German text or as one JSON document an input (an unreadable one
// included, with its error). Card numbers are masked unless showPan.

#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "formats/input_file.h"
#include "cli/streams.h"

namespace cli {

struct DecodeOptions {
  bool json = false;
  int bitsPerChar = 0;  // 0: found by the auto-detection
  bool repair = false;
  bool showPan = false;
  // A folder stands for its files of card data (by content; others are passed
  // over with a note); "-" is standard input, recognised by content like a file.
  std::vector<std::string> files;
};

// How a track of an input is named in reports: the file, and which swipe of
// a recording (with its time) or which track of several.
std::string TrackLabel(const std::string& file, const formats::InputReading& input, size_t index);

// 0 when every track decoded with status ok, 1 when some did not, 2 when an
// input could not be read (the others are still decoded; files a folder
// holds besides card data do not count).
ExitStatus RunDecode(const DecodeOptions& options, Streams io);

}  // namespace cli
