#pragma once
// magstripe encode: a track built from its text and written as a record file.

#include <optional>
#include <string>

#include "cli/exit_status.h"
#include "cli/streams.h"

namespace cli {

struct EncodeOptions {
  int track = 2;                     // 1: 7-bit alphanumeric, 2 and 3: 5-bit numeric
  std::optional<int> leadingZeros;   // default by track: 61 for 1 and 3, 22 for 2
  std::string output = "CARD.DAT";
  bool force = false;                // replace an existing output file
  std::string text;
};

ExitStatus RunEncode(const EncodeOptions& options, Streams io);

}  // namespace cli
