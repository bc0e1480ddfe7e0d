#pragma once
// magstripe convert: a track from one interchange format to another, the
// output format chosen by the extension (.dat, .txt, .wav, .json, .mag). A
// .json written with showPan converts back to the same record file; a .mag
// (the text card emulators load) is readable by its owner alone.

#include <optional>
#include <string>

#include "cli/exit_status.h"
#include "cli/streams.h"

namespace cli {

struct ConvertOptions {
  std::string input;
  std::string output;
  std::optional<int> bpi;  // .wav: default 75 for 5-bit, 210 for 7-bit tracks
  double speed = 0.5;      // .wav: swipe speed in m/s
  int rate = 48000;        // .wav: samples per second
  bool force = false;      // replace an existing output file
  bool showPan = false;    // .json, .mag: card numbers whole (the other formats always hold the whole track)
};

ExitStatus RunConvert(const ConvertOptions& options, Streams io);

}  // namespace cli
