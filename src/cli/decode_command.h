#pragma once
// magstripe decode: every track of every input decoded, identified and shown
// as German text or as one JSON document a file.

#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/streams.h"

namespace cli {

struct DecodeOptions {
  bool json = false;
  int bitsPerChar = 0;  // 0: found by the auto-detection
  bool repair = false;
  bool showPan = false;
  std::vector<std::string> files;  // a folder stands for its files; "-" is standard input (a text of bits)
};

// 0 when every track decoded with status ok, 1 when some did not, 2 when an
// input could not be read (the others are still decoded).
ExitStatus RunDecode(const DecodeOptions& options, Streams io);

}  // namespace cli
