#pragma once
// What a plot of one track shows, as plain values: the signal's envelope and
// flux changes of a recording (when there is one), the cells, the
// characters over their cells, and the words of its title. The drawing
// knows nothing of files or decoders.

#include <cstdint>
#include <string>
#include <vector>

namespace plot {

// The width of a cell drawn without its time, and of a recording's typical
// cell, so that both read alike, where the track fits kWidestTrack so.
inline constexpr double kCellPixels = 14;
// The most a track's signal or cells take across: a whole swipe fits a
// 1400-pixel screen beside the rows' names, its text at its own size.
// --from and --to show a stretch in detail.
inline constexpr double kWidestTrack = 1280;

struct EnvelopeColumn {
  float low = 0;  // the lowest and highest sample in one pixel column, full scale 1
  float high = 0;
};

struct PlotCell {
  uint8_t value = 0;
  bool unsure = false;  // the clock recovery was not confident of it
  double start = 0;     // seconds, when the cells are timed
  double end = 0;
  bool hidden = false;  // a masked card number's digit came from it: its value is not shown
};

struct PlotChar {
  std::string glyph;  // UTF-8, one character
  int firstCell = 0;  // in time order, the cell with the smallest index
  int cellCount = 0;
  bool lrc = false;      // the check character after the end sentinel
  bool warning = false;  // a parity error, or a wrong LRC
};

struct PlotPicture {
  std::string file;       // shown in the title
  std::string reading;    // as decode names it: "ISO 5-Bit, vorwärts, LRC gut", ...
  std::string direction;  // "vorwärts" or "rückwärts"; empty where no coding was borne out
  bool ok = false;        // the status shows no fault
  bool reverse = false;   // the characters read from right to left

  // A recording: the time shown, one envelope column per pixel over it, and
  // the flux changes in it. Empty for cells without a signal. Where hidden
  // cells lie, the signal is flat and has no flux changes.
  double from = 0;
  double to = 0;
  std::vector<EnvelopeColumn> envelope;
  std::vector<double> fluxTimes;

  std::vector<PlotCell> cells;  // in time order (the order of the input)
  bool cellsTimed = false;      // start and end hold the cells' times
  std::vector<PlotChar> chars;
};

}  // namespace plot
