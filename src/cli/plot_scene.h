#pragma once
// The plain description of a plot from what decode found: the cells and
// characters of a decoded track, and a recording's signal and flux changes.

#include <span>
#include <string>
#include <vector>

#include "cli/plot_picture.h"
#include "cli/track_result.h"

namespace cli {

// The track as decode reports it: its cells in the input's order, the
// characters over the cells they came from, the LRC character after the end
// sentinel. The card number is masked unless showPan.
PlotPicture TrackPicture(const std::string& file, const TrackResult& track, bool showPan);

struct SignalView {
  std::span<const float> samples;  // the channel the swipe was found on
  double sampleRate = 0;
  std::span<const double> fluxTimes;
  double from = 0;  // the time shown, seconds
  double to = 0;
};

// Adds the signal over [from, to): an envelope of about kCellPixels a cell,
// and the flux changes in that time.
void AddSignal(PlotPicture& picture, const SignalView& signal);

}  // namespace cli
