#pragma once
// magstripe plot: one track of an input drawn as a self-contained SVG, the
// decoding exactly as decode reports it.

#include <optional>
#include <string>

#include "cli/exit_status.h"
#include "cli/streams.h"

namespace cli {

struct PlotOptions {
  std::string file;
  std::string output;           // empty: the input's name with the extension .svg
  std::optional<double> from;   // seconds; a recording only
  std::optional<double> to;
  int swipe = 1;                // the track or swipe of the input, counted from 1
  bool showPan = false;
  bool force = false;
};

// The input's name with .svg for its extension: swipe.wav -> swipe.svg.
std::string DefaultPlotName(const std::string& input);

// 0 when the track decoded with status ok, 1 when it did not (the picture is
// written all the same), 2 when the input could not be read or the picture
// not written. A recording without a card gives its signal alone, and 1.
// The picture's name is printed once it is written.
ExitStatus RunPlot(const PlotOptions& options, Streams io);

}  // namespace cli
