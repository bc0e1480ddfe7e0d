/*
 * Draws a PlotPicture as one SVG text, from top to bottom: header and legend, signal with its time
 * axis, characters, cells and speed profile. PlotSvg first fixes the geometry: Across maps times
 * or cell indexes to x, and Layout gives each row its top. The row functions then append to one
 * SvgDocument, and what is written later is painted over what came before. Hidden cells are drawn
 * without their value, but the envelope and flux changes are drawn as they come, so the picture
 * must have been masked beforehand.
 */
#include "plot/plot_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "plot/svg_document.h"

namespace plot {

namespace {

constexpr double kLeft = 96;  // room for the rows' names
constexpr double kRight = 24;
constexpr double kNarrowest = 640;
constexpr double kSignalHeight = 150;
constexpr double kCharHeight = 26;
constexpr double kCellHeight = 22;
constexpr double kAxisHeight = 28;
constexpr double kSpeedHeight = 70;
constexpr double kGap = 10;
// The header and legend above the rows, drawn at their size.
constexpr double kHeaderHeight = 96;
// A wide picture shown fitted to a screen this wide keeps its header and
// legend as large as a narrow one shows them.
constexpr double kScreenWidth = 1400;
// 96 + 1280 + 24 is exactly 1400, so widening a margin or the widest track stops the build until
// kScreenWidth follows.
static_assert(kLeft + kWidestTrack + kRight <= kScreenWidth);
// Cell values are written only where a digit fits.
constexpr double kNarrowestLabelledCell = 7;
// The speed at a cell is averaged over this many cells around it, so single
// misplaced flux changes do not dominate the profile.
constexpr size_t kSpeedWindow = 8;

// The class names the row functions and the legend write must match these selectors. The rect.
// prefix keeps box styles off text: the LRC's letter has the classes "char lrc" but takes nothing
// from rect.lrc. ItemWidth's estimate of a label's width depends on the 12px text size.
constexpr const char* kStyle =
    "text{font-family:sans-serif;font-size:12px;fill:#222}"
    ".title{font-size:16px;font-weight:bold}"
    ".warn{fill:#c62828;font-weight:bold}"
    ".name{fill:#555}"
    ".mid{text-anchor:middle}"
    ".char{text-anchor:middle;font-family:monospace;font-size:14px}"
    ".value{text-anchor:middle;font-family:monospace;font-size:10px}"
    ".panel{fill:#fafafa;stroke:#bbb}"
    ".zero{stroke:#bbb}"
    ".signal{fill:none;stroke:#1f4e79;stroke-width:1}"
    ".flux{stroke:#e07000;stroke-width:1;opacity:.7}"
    ".grid{fill:none;stroke:#777;stroke-width:.5;opacity:.6}"
    "rect.c0{fill:#fff;stroke:#999;stroke-width:.5}"
    "rect.c1{fill:#d6e4f5;stroke:#999;stroke-width:.5}"
    "rect.unsure{fill:#ffd54f;stroke:#a07000;stroke-dasharray:2 1}"
    "rect.hidden,rect.veil{fill:#bdbdbd;stroke:#888;stroke-width:.5}"
    "rect.ch{fill:#eef6ee;stroke:#4a7a4a}"
    "rect.lrc{fill:#eef6ee;stroke:#4a7a4a;stroke-dasharray:3 2}"
    "rect.bad{fill:#ffcdd2;stroke:#c62828;stroke-width:1.5}"
    ".speed{fill:none;stroke:#2e7d32;stroke-width:1.5}"
    ".tick{stroke:#555}";

// German numbers: a decimal comma.
std::string Decimal(double value, int decimals) {
  char text[48];
  // Only the point is replaced, and no thousands are grouped: 0.25 with two decimals becomes
  // "0,25".
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// Where things go across: by time for a recording, by index for bare cells.
class Across {
 public:
  // Keeps a reference, so the picture must outlive it. Untimed cells shrink once they would pass
  // kWidestTrack: 91 cells still get 14 pixels each, 200 get 1280 / 200 = 6.4. Timed cells add
  // nothing to the width, as they lie within the signal's.
  explicit Across(const PlotPicture& p) : p_(p) {
    timed_ = p.cellsTimed && p.to > p.from;
    timeWidth_ = p.envelope.empty() ? kNarrowest : static_cast<double>(p.envelope.size());
    if (!p.cells.empty()) cellPixels_ = std::min(kCellPixels, kWidestTrack / static_cast<double>(p.cells.size()));
    const double untimed = timed_ ? 0 : static_cast<double>(p.cells.size()) * cellPixels_;
    width_ = std::max(p.envelope.empty() ? 0 : timeWidth_, std::max(untimed, kNarrowest));
  }

  double Width() const { return width_; }
  // The signal's width: one pixel column per envelope column.
  double TimeWidth() const { return timeWidth_; }
  bool Timed() const { return timed_; }
  // Divides by the time shown, so it needs p.to > p.from. The result is not clamped: a time
  // outside the view lands beside the panel.
  double AtTime(double t) const { return kLeft + (t - p_.from) / (p_.to - p_.from) * timeWidth_; }
  double Clamp(double x) const { return std::clamp(x, kLeft, kLeft + timeWidth_); }
  double CellStart(size_t i) const {
    if (!timed_) return kLeft + static_cast<double>(i) * cellPixels_;
    // A cell crossing the edge of the view is cut off there. One wholly outside would shrink to
    // nothing at the edge, which is why the rows leave such cells out before drawing.
    return Clamp(AtTime(p_.cells[i].start));
  }
  double CellEnd(size_t i) const {
    if (!timed_) return kLeft + static_cast<double>(i + 1) * cellPixels_;
    return Clamp(AtTime(p_.cells[i].end));
  }

 private:
  const PlotPicture& p_;
  double width_ = 0;
  double timeWidth_ = 0;
  double cellPixels_ = kCellPixels;  // a cell drawn without its time
  bool timed_ = false;
};

// A top of 0 can mean "not drawn" because the rows start below the header, whose height is always
// positive.
struct Rows {
  double signal = 0;  // each row's top; 0 where the row is not drawn (no cells: only the signal)
  double axis = 0;
  double note = 0;
  double chars = 0;
  double cells = 0;
  double speed = 0;
  double height = 0;
};

// The time axis belongs to the signal: the cells' values come under it.
// header: the height the header and legend take.
Rows Layout(const PlotPicture& p, const Across& across, double header) {
  // Stacks the rows by adding up their heights. With a header of 96, a signal and timed cells:
  // signal 96, axis 246, characters 274, cells 302, speed 334, total height 432. The note's 18
  // pixels are added only when cells without times stand under a signal, since the two then do not
  // line up.
  Rows r;
  double y = header;
  if (!p.envelope.empty()) {
    r.signal = y;
    r.axis = y + kSignalHeight;
    y = r.axis + kAxisHeight;
    if (!across.Timed() && !p.cells.empty()) {
      r.note = y;
      y += 18;
    }
  }
  if (p.cells.empty()) {
    r.height = y + 12;
    return r;
  }
  r.chars = y;
  r.cells = y + kCharHeight + 2;
  r.speed = r.cells + kCellHeight + kGap;
  // Untimed cells have no profile, but the 16 pixels for the direction's line stay.
  r.height = r.speed + 16 + (across.Timed() ? kSpeedHeight : 0) + 12;
  return r;
}

void Header(SvgDocument& svg, const PlotPicture& p) {
  svg.Text(kLeft, 28, "title", "magstripe plot: " + p.file);
  svg.Text(kLeft, 50, p.ok ? "" : "warn", p.reading);
}

struct LegendItem {
  const char* swatch;  // the class drawn as a small rectangle or line
  bool line;
  const char* label;
};

std::vector<LegendItem> LegendItems(const PlotPicture& p, const Across& across) {
  std::vector<LegendItem> items;
  if (!p.envelope.empty()) {
    items.push_back({"signal", true, "Signal"});
    // Without cells and flux changes the entry itself says that none were found. With cells the
    // usual label stays, since the changes may merely lie outside the view or have been masked.
    items.push_back({"flux", true, p.fluxTimes.empty() && p.cells.empty() ? "keine Flusswechsel gefunden" : "Flusswechsel"});
  }
  if (p.cells.empty()) return items;  // a recording without a card: its signal alone
  if (across.Timed()) items.push_back({"grid", true, "Zellgrenze"});
  items.push_back({"c0", false, "Zelle 0"});
  items.push_back({"c1", false, "Zelle 1"});
  if (std::any_of(p.cells.begin(), p.cells.end(), [](const PlotCell& c) { return c.unsure; })) {
    items.push_back({"unsure", false, "unsichere Zelle"});
  }
  if (std::any_of(p.cells.begin(), p.cells.end(), [](const PlotCell& c) { return c.hidden; })) {
    items.push_back({"hidden", false, "verborgen (Kartennummer)"});
  }
  items.push_back({"ch", false, "Zeichen"});
  items.push_back({"lrc", false, "LRC"});
  items.push_back({"bad", false, "Paritäts- oder LRC-Fehler"});
  if (across.Timed()) items.push_back({"speed", true, "Zellen je Sekunde"});
  return items;
}

// The room an item takes: its swatch, its label (about 7 pixels a letter) and a gap.
double ItemWidth(const LegendItem& item) {
  const std::string_view label = item.label;
  // Counts letters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "Paritäts- oder
  // LRC-Fehler" is 26 bytes but 25 letters, so the item takes 22 + 175 + 18 = 215 pixels.
  const auto letters = std::count_if(label.begin(), label.end(), [](char c) { return (c & 0xC0) != 0x80; });
  return 22 + 7.0 * static_cast<double>(letters) + 18;
}

double LegendWidth(const std::vector<LegendItem>& items) {
  double width = 0;
  for (const LegendItem& item : items) width += ItemWidth(item);
  return width;
}

void Legend(SvgDocument& svg, const std::vector<LegendItem>& items) {
  double x = kLeft;
  const double y = 70;
  svg.Open("g", {{"class", "legend"}});
  for (const LegendItem& item : items) {
    if (item.line) {
      svg.Element("line", {{"class", item.swatch}, {"x1", SvgNumber(x)}, {"y1", SvgNumber(y)},
                           {"x2", SvgNumber(x + 16)}, {"y2", SvgNumber(y)}});
    } else {
      svg.Element("rect", {{"class", item.swatch}, {"x", SvgNumber(x)}, {"y", SvgNumber(y - 6)}, {"width", "16"},
                           {"height", "12"}});
    }
    svg.Text(x + 22, y + 4, "", item.label);
    // Advances by the same ItemWidth that LegendWidth sums up, so the document's width and the
    // positions here rest on one measure.
    x += ItemWidth(item);
  }
  svg.Close("g");
}

bool Visible(const PlotPicture& p, const Across& across, size_t first, size_t last) {
  // The run of cells from first to last is in view when any part of it is, its edges included.
  // This relies on the cells being in time order; untimed cells are always in view.
  return !across.Timed() || (p.cells[last].end >= p.from && p.cells[first].start <= p.to);
}

void Signal(SvgDocument& svg, const PlotPicture& p, const Across& across, double top) {
  const double mid = top + kSignalHeight / 2;
  // Leaves 6 pixels free above and below the loudest column.
  const double half = kSignalHeight / 2 - 6;
  svg.Element("rect", {{"class", "panel"}, {"x", SvgNumber(kLeft)}, {"y", SvgNumber(top)},
                       {"width", SvgNumber(across.TimeWidth())}, {"height", SvgNumber(kSignalHeight)}});
  svg.Text(8, mid + 4, "name", "Signal");
  svg.Element("line", {{"class", "zero"}, {"x1", SvgNumber(kLeft)}, {"y1", SvgNumber(mid)},
                       {"x2", SvgNumber(kLeft + across.TimeWidth())}, {"y2", SvgNumber(mid)}});
  // The loudest column fills the panel: quiet heads are as readable as loud ones.
  float peak = 1e-6f;
  // The starting value above keeps the divisions below from dividing by zero when every column is
  // flat, as after masking. With a peak of 0.5, a high of 0.25 rises 34.5 of the 69 pixels.
  for (const EnvelopeColumn& c : p.envelope) peak = std::max({peak, std::abs(c.low), std::abs(c.high)});
  std::string d;
  for (size_t i = 0; i < p.envelope.size(); ++i) {
    // The half pixel centres the one-pixel stroke on its column.
    const double x = kLeft + static_cast<double>(i) + 0.5;
    double high = mid - p.envelope[i].high / peak * half;
    double low = mid - p.envelope[i].low / peak * half;
    if (low - high < 1) low = high + 1;  // a flat column still shows
    d += "M" + SvgNumber(x) + " " + SvgNumber(high) + "V" + SvgNumber(low);
  }
  svg.Element("path", {{"class", "signal"}, {"d", d}});
  if (across.Timed()) {
    std::string grid;
    for (size_t i = 0; i < p.cells.size(); ++i) {
      // Without this, the clamped lines of all cells outside the view would pile up on the panel's
      // edges.
      if (p.cells[i].end < p.from || p.cells[i].start > p.to) continue;
      grid += "M" + SvgNumber(across.CellStart(i)) + " " + SvgNumber(top) + "v" + SvgNumber(kSignalHeight);
    }
    svg.Element("path", {{"class", "grid"}, {"d", grid}});
  }
  if (across.Timed()) {
    for (size_t i = 0; i < p.cells.size(); ++i) {
      // Neighbouring hidden cells share one veil, and i then jumps to the end of their run. It is
      // painted over the signal and the grid, so the cell boundaries in it are covered too.
      if (!p.cells[i].hidden) continue;
      size_t last = i;
      while (last + 1 < p.cells.size() && p.cells[last + 1].hidden) ++last;
      if (Visible(p, across, i, last)) {
        const double x = across.CellStart(i);
        svg.Element("rect", {{"class", "veil"}, {"x", SvgNumber(x)}, {"y", SvgNumber(top)},
                             {"width", SvgNumber(across.CellEnd(last) - x)}, {"height", SvgNumber(kSignalHeight)}});
      }
      i = last;
    }
  }
  // One marker a flux change, each a reference to one line: a long swipe
  // has thousands of them.
  svg.Open("defs", {});
  svg.Element("line", {{"id", "flux"}, {"class", "flux"}, {"x1", "0"}, {"y1", SvgNumber(top)}, {"x2", "0"},
                       {"y2", SvgNumber(top + kSignalHeight)}});
  svg.Close("defs");
  // The shared line stands at x 0, so the x given here is where the marker appears.
  for (double t : p.fluxTimes) svg.Element("use", {{"href", "#flux"}, {"x", SvgNumber(across.AtTime(t))}});
}

void Chars(SvgDocument& svg, const PlotPicture& p, const Across& across, double top) {
  svg.Text(8, top + 18, "name", "Zeichen");
  for (const PlotChar& c : p.chars) {
    // A character whose cells are not all in the picture is skipped; the indexes below rely on it.
    if (c.cellCount <= 0 || c.firstCell < 0 || static_cast<size_t>(c.firstCell + c.cellCount) > p.cells.size()) continue;
    const size_t first = static_cast<size_t>(c.firstCell);
    const size_t last = first + static_cast<size_t>(c.cellCount) - 1;
    if (!Visible(p, across, first, last)) continue;
    const double x = across.CellStart(first);
    const double w = across.CellEnd(last) - x;
    // A fault outranks the LRC style in the box, while the text below carries both classes. The
    // box is inset by half a pixel on each side so neighbours stay apart, and keeps at least half
    // a pixel of width.
    svg.Element("rect", {{"class", c.warning ? "bad" : c.lrc ? "lrc" : "ch"}, {"x", SvgNumber(x + 0.5)},
                         {"y", SvgNumber(top)}, {"width", SvgNumber(std::max(w - 1, 0.5))},
                         {"height", SvgNumber(kCharHeight)}});
    const std::string kind = std::string(c.lrc ? "char lrc" : "char") + (c.warning ? " warn" : "");
    svg.Text(x + w / 2, top + 18, kind, c.glyph);
  }
}

void Cells(SvgDocument& svg, const PlotPicture& p, const Across& across, double top) {
  svg.Text(8, top + 15, "name", "Zellen");
  for (size_t i = 0; i < p.cells.size(); ++i) {
    if (!Visible(p, across, i, i)) continue;
    const PlotCell& c = p.cells[i];
    const double x = across.CellStart(i);
    const double w = across.CellEnd(i) - x;
    // Hidden is tested first: any other class would show the cell's value or its doubt by colour.
    const char* kind = c.hidden ? "hidden" : c.unsure ? "unsure" : c.value ? "c1" : "c0";
    svg.Element("rect", {{"class", kind}, {"x", SvgNumber(x)}, {"y", SvgNumber(top)}, {"width", SvgNumber(w)},
                         {"height", SvgNumber(kCellHeight)}});
    // Untimed cells keep their digits up to 182 of them (1280 / 182 is just over 7 pixels); from
    // 183 on only the colours remain.
    if (w >= kNarrowestLabelledCell) svg.Text(x + w / 2, top + 15, "value", c.hidden ? "*" : c.value ? "1" : "0");
  }
}

// A step of 1, 2 or 5 times a power of ten that puts ticks about 100 pixels apart.
double TickStep(double seconds, double width) {
  // raw is the time 100 pixels cover, and the step is the first round value not below it. For 0.3
  // s across 1000 pixels raw is 0.03 and power 0.01; 0.01 and 0.02 are too small, so the step is
  // 0.05 and the ticks are about 167 pixels apart. The logarithm needs a positive time span.
  const double raw = seconds * 100 / width;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

void TimeAxis(SvgDocument& svg, const PlotPicture& p, const Across& across, double top) {
  const double step = TickStep(p.to - p.from, across.TimeWidth());
  // Just enough decimals to tell ticks apart: a step of 0.05 has log10 of about -1.3, floored to
  // -2, so two decimals; steps of 1 and more get none.
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step))));
  svg.Element("line", {{"class", "tick"}, {"x1", SvgNumber(kLeft)}, {"y1", SvgNumber(top + 2)},
                       {"x2", SvgNumber(kLeft + across.TimeWidth())}, {"y2", SvgNumber(top + 2)}});
  // Starts at the first multiple of the step in view: from 0.12 with step 0.05 that is 0.15. The
  // small tolerance keeps a last tick at the very end that summed rounding errors would push past
  // it.
  for (double t = std::ceil(p.from / step) * step; t <= p.to + step * 1e-9; t += step) {
    const double x = across.AtTime(t);
    svg.Element("line", {{"class", "tick"}, {"x1", SvgNumber(x)}, {"y1", SvgNumber(top + 2)}, {"x2", SvgNumber(x)},
                         {"y2", SvgNumber(top + 7)}});
    svg.Text(x, top + 20, "mid", Decimal(t, decimals) + " s");
  }
}

void Speed(SvgDocument& svg, const PlotPicture& p, const Across& across, double top) {
  const std::string arrow = p.reverse ? "←" : "→";
  if (!p.direction.empty()) {
    svg.Text(8, top + 12, "name", "Richtung: " + p.direction + " " + arrow +
                                      (p.reverse ? " (Zeichen von rechts nach links)" : ""));
  }
  // The direction above is written for untimed cells too; the profile needs times and at least one
  // full window.
  if (!across.Timed() || p.cells.size() < kSpeedWindow) return;
  const double bottom = top + 16 + kSpeedHeight;
  std::vector<std::pair<double, double>> points;  // time, cells per second
  double fastest = 0;
  for (size_t i = 0; i + kSpeedWindow <= p.cells.size(); ++i) {
    // From the first cell's start to the eighth's end: 4 ms give 8 / 0.004 = 2000 cells a second,
    // drawn at the window's middle. Windows without a positive span would give no usable rate and
    // are left out.
    const double span = p.cells[i + kSpeedWindow - 1].end - p.cells[i].start;
    if (span <= 0) continue;
    const double t = (p.cells[i].start + p.cells[i + kSpeedWindow - 1].end) / 2;
    if (t < p.from || t > p.to) continue;
    points.emplace_back(t, static_cast<double>(kSpeedWindow) / span);
    fastest = std::max(fastest, points.back().second);
  }
  svg.Element("rect", {{"class", "panel"}, {"x", SvgNumber(kLeft)}, {"y", SvgNumber(top + 16)},
                       {"width", SvgNumber(across.TimeWidth())}, {"height", SvgNumber(kSpeedHeight)}});
  svg.Text(8, bottom - 4, "name", "Zellen/s");
  // No window may be centred in the view; the panel then stays empty, and fastest, still 0, is not
  // divided by.
  if (points.empty()) return;
  // The scale starts at zero on the panel's bottom, and the fastest window ends 8 pixels below its
  // top.
  const double scale = (kSpeedHeight - 8) / fastest;
  std::string d;
  for (const auto& [t, rate] : points) {
    d += (d.empty() ? "M" : "L") + SvgNumber(across.AtTime(t)) + " " + SvgNumber(bottom - rate * scale);
  }
  svg.Element("path", {{"class", "speed"}, {"d", d}});
  svg.Text(kLeft + 4, top + 30, "name", "höchstens " + Decimal(fastest, 0) + " Zellen/s");
}

}  // namespace

std::string PlotSvg(const PlotPicture& p) {
  const Across across(p);
  const std::vector<LegendItem> legend = LegendItems(p, across);
  // The legend can be wider than the track: all eleven entries take 1371 pixels, so with the
  // margins the width is 1491. That gives 1491 / 1400, rounded up to a scale of 1.1.
  const double width = kLeft + std::max(across.Width(), LegendWidth(legend)) + kRight;
  // In tenths, as the document writes it.
  const double scale = std::ceil(std::max(1.0, width / kScreenWidth) * 10) / 10;
  const Rows rows = Layout(p, across, kHeaderHeight * scale);
  SvgDocument svg(width, rows.height, kStyle);
  svg.Title("magstripe plot: " + p.file);
  svg.Element("rect", {{"x", "0"}, {"y", "0"}, {"width", "100%"}, {"height", "100%"}, {"fill", "#fff"}});
  // Header and Legend use unscaled coordinates and grow through this transform. Layout was given
  // the header's height times the same scale, so the rows start below the enlarged group.
  svg.Open("g", {{"transform", "scale(" + SvgNumber(scale) + ")"}});
  Header(svg, p);
  Legend(svg, legend);
  svg.Close("g");
  if (!p.envelope.empty()) {
    Signal(svg, p, across, rows.signal);
    TimeAxis(svg, p, across, rows.axis);
  }
  if (rows.note > 0) svg.Text(kLeft, rows.note + 12, "name", "Zellen in ihrer Reihenfolge, ohne Zeitbezug");
  if (rows.cells > 0) {
    Chars(svg, p, across, rows.chars);
    Cells(svg, p, across, rows.cells);
    Speed(svg, p, across, rows.speed);
  }
  return svg.Finish();
}

}  // namespace plot
