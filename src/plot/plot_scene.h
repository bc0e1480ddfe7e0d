#pragma once
// The plain description of a plot from what decode found: the cells and
// characters of a decoded track, and a recording's signal and flux changes.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "plot/plot_picture.h"
#include "report/track_result.h"
#include "flux/recovered_swipe.h"

namespace plot {

// The track as decode reports it: its cells in the input's order (a
// recording's with their times and doubts as the clock recovery found them), the
// characters over the cells they came from, the LRC character after the end
// sentinel. The card number is masked unless showPan, and the cells of its
// hidden digits are hidden.
PlotPicture TrackPicture(const std::string& file, const report::TrackResult& track, bool showPan);

// The time shown, seconds into the recording, and the recording's flux changes.
struct SignalView {
  double from = 0;
  double to = 0;
  std::span<const double> fluxTimes;
};

// Sets the time shown and the flux changes in it; the number of pixel columns
// the signal's envelope is to have (about kCellPixels a cell) is returned.
size_t AddSignal(PlotPicture& picture, const SignalView& signal);

struct TimeSpan {
  double from = 0;  // seconds into the recording
  double to = 0;
};

// When a swipe's hidden cells pass the head: its signal could be read back
// into the digits there. Cells without times (more or fewer than the swipe's
// recovered cells) stand for the whole swipe when any is hidden.
std::vector<TimeSpan> HiddenTimes(const std::vector<bool>& hiddenCells, const flux::RecoveredSwipe& swipe);

// The signal is made flat in the spans and their flux changes are dropped:
// every swipe in view, not only the one drawn, may hold a card number.
void MaskSignal(PlotPicture& picture, const std::vector<TimeSpan>& spans);

}  // namespace plot
