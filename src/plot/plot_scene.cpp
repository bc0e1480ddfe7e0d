/*
 * Turns what decode found in a track into the plain values a plot is drawn from. TrackPicture
 * starts a picture with the cells and the characters over them. For a recording, AddSignal then
 * sets the time window and, from those cells, works out how many envelope columns to fill.
 * MaskSignal needs both the window and the finished envelope, so it comes last, with the spans
 * from HiddenTimes.
 */
#include "plot/plot_scene.h"

#include <algorithm>
#include <cmath>

#include "report/shown_track.h"
#include "report/track_report.h"
#include "decode/char_decoding.h"
#include "tui/kit/cp437.h"

namespace plot {

namespace {

constexpr double kFewestColumns = 640;

std::string Glyph(uint8_t cp437) {
  std::string utf8;
  kit::AppendUtf8(utf8, kit::Cp437ToUnicode(cp437));
  return utf8;
}

// The character after the end sentinel, as the coding shows it.
uint8_t LrcCode(const decode::TrackReading& r, int readingCell) {
  const int16_t code = decode::CharFromBits(r.cells, model::ViewOptions{}, readingCell);
  // With a parity check the top bit is parity and is cut off: at 5 bits a character the mask is (1
  // << 4) - 1 = 15.
  const int data = r.format.parityCheck ? code & ((1 << (r.bitsPerChar - 1)) - 1) : code;
  return static_cast<uint8_t>(r.format.asciiMode ? data : r.format.charOffset + data);
}

}  // namespace

PlotPicture TrackPicture(const std::string& file, const report::TrackResult& track, bool showPan) {
  const decode::TrackReading& r = track.reading;
  PlotPicture p;
  p.file = file;
  p.reverse = r.direction == decode::Direction::Reverse;
  if (r.status != decode::TrackStatus::NoStartSentinel) p.direction = p.reverse ? "rückwärts" : "vorwärts";
  p.reading = report::ReadingText(track) + (track.cells.cut ? ", nur ein Stück des Durchzugs" : "");
  p.ok = report::TrackOk(track);
  // A masked digit's cells would give it away.
  const report::ShownTrack shown = report::ShowTrack(track, showPan);
  // A recording's cells bring their times and doubts; any other's are untimed and sure.
  for (size_t i = 0; i < track.cells.cells.size(); ++i) {
    const flux::RecoveredCell& cell = track.cells.cells[i];
    p.cells.push_back({cell.value, cell.Doubtful(), cell.start, cell.end, shown.hiddenCells[i]});
  }
  p.cellsTimed = track.Timed();

  // Reading order runs backwards through the cells of a reverse swipe.
  const int count = static_cast<int>(track.cells.cells.size());
  const int width = r.bitsPerChar;
  // readingCell counts in reading order, the picture in input order: of 100 cells read in reverse,
  // a 5-bit character at reading cell 10 covers cells 85 to 89 (100 - 10 - 5 = 85). A character
  // reaching past the cells is dropped.
  auto place = [&](int readingCell, PlotChar c) {
    if (readingCell < 0 || readingCell + width > count) return;
    c.firstCell = p.reverse ? count - readingCell - width : readingCell;
    c.cellCount = width;
    p.chars.push_back(std::move(c));
  };
  // Without a start sentinel decode reports the cells alone, and so does the picture.
  const bool framed = r.status != decode::TrackStatus::NoStartSentinel && r.status != decode::TrackStatus::NoData;
  const std::string text = framed ? shown.text : std::string();
  for (int k = 0; k < r.decoded.charCount && k < static_cast<int>(text.size()); ++k) {
    const bool parityError = std::find(r.parityErrors.begin(), r.parityErrors.end(), k) != r.parityErrors.end();
    place(r.cells.decodeStart + k * width, {Glyph(static_cast<uint8_t>(text[k])), 0, 0, false, parityError});
  }
  if (framed && r.status != decode::TrackStatus::NoEndSentinel) {
    // The LRC starts one character width after decodeEnd, the end sentinel's first cell.
    const int lrcCell = r.cells.decodeEnd + width;
    place(lrcCell, {Glyph(LrcCode(r, lrcCell)), 0, 0, true, !r.lrcOk});
  }
  return p;
}

size_t AddSignal(PlotPicture& picture, const SignalView& signal) {
  picture.from = signal.from;
  picture.to = signal.to;
  // Both ends are inclusive, and the binary searches need the flux times in ascending order.
  const auto first = std::lower_bound(signal.fluxTimes.begin(), signal.fluxTimes.end(), signal.from);
  const auto last = std::upper_bound(first, signal.fluxTimes.end(), signal.to);
  picture.fluxTimes.assign(first, last);
  // A typical cell gets kCellPixels, as the cells drawn without their times.
  double perSecond = kFewestColumns / (signal.to - signal.from);
  if (!picture.cells.empty() && signal.fluxTimes.size() > 1) {
    // The mean over all flux changes, not just those in view: 200 cells in 0.4 s make 0.002 s a
    // cell, so 7000 columns a second. A view of 0.1 s then gets 700 columns; one of 0.5 s would
    // get 3500 and is held to 1280.
    const double cellTime = (signal.fluxTimes.back() - signal.fluxTimes.front()) / picture.cells.size();
    if (cellTime > 0) perSecond = kCellPixels / cellTime;
  }
  return static_cast<size_t>(
      std::clamp(std::round((signal.to - signal.from) * perSecond), kFewestColumns, kWidestTrack));
}

std::vector<TimeSpan> HiddenTimes(const std::vector<bool>& hiddenCells, const flux::RecoveredSwipe& swipe) {
  if (hiddenCells.size() != swipe.cells.size()) {
    const bool anyHidden = std::find(hiddenCells.begin(), hiddenCells.end(), true) != hiddenCells.end();
    if (swipe.cells.empty() || !anyHidden) return {};
    return {{swipe.cells.front().start, swipe.cells.back().end}};
  }
  std::vector<TimeSpan> spans;  // runs of hidden cells joined
  for (size_t i = 0; i < hiddenCells.size(); ++i) {
    if (!hiddenCells[i]) continue;
    // A hidden cell right after another extends the last span, so no gap stays open between them.
    if (i > 0 && hiddenCells[i - 1]) {
      spans.back().to = swipe.cells[i].end;
    } else {
      spans.push_back({swipe.cells[i].start, swipe.cells[i].end});
    }
  }
  return spans;
}

void MaskSignal(PlotPicture& p, const std::vector<TimeSpan>& spans) {
  auto hidden = [&](double from, double to) {
    // Touching counts as overlapping, so a column only partly inside a span is flattened whole.
    return std::any_of(spans.begin(), spans.end(), [&](const TimeSpan& s) { return from <= s.to && to >= s.from; });
  };
  std::erase_if(p.fluxTimes, [&](double t) { return hidden(t, t); });
  // A view from 1 s to 2 s in 1000 columns has 1 ms each; a span from 1.2005 to 1.3005 flattens
  // columns 200 to 300.
  const double perColumn = (p.to - p.from) / static_cast<double>(p.envelope.size());
  for (size_t c = 0; c < p.envelope.size(); ++c) {
    const double start = p.from + static_cast<double>(c) * perColumn;
    if (hidden(start, start + perColumn)) p.envelope[c] = {0, 0};
  }
}

}  // namespace plot
