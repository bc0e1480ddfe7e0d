// The drawing of a plot from a description made by hand: what a reader of
// the picture finds in it, checked with a real parser and renderer.

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <tuple>
#include <fstream>

#include "cli/cli_rig.h"
#include "cli/plot_check.h"
#include "plot/plot_scene.h"
#include "plot/plot_svg.h"
#include "plot/signal_envelope.h"
#include "plot/svg_document.h"

namespace {

using plot::PlotPicture;
using plot_testing::CheckSvg;
using plot_testing::SvgCheck;

// Writes the picture into a temporary directory and has CheckSvg read it back. The ofstream is a
// temporary, so it closes at the end of its statement and the file is complete before the check
// opens it. A picture that does not parse or render counts as a failure here, but the facts still
// go back to the caller.
SvgCheck Drawn(const plot::PlotPicture& picture) {
  cli_testing::TempDir dir;
  std::ofstream(dir.Path("p.svg"), std::ios::binary) << plot::PlotSvg(picture);
  SvgCheck check = CheckSvg(dir.Path("p.svg"));
  EXPECT_TRUE(check.parsed) << check.problem;
  EXPECT_TRUE(check.rendered) << check.problem;
  return check;
}

// A swipe of 40 cells over 10 to 50 ms, slowing down, with one unsure cell,
// two characters (the second with a parity error) and a wrong LRC.
plot::PlotPicture TimedSwipe() {
  plot::PlotPicture p;
  p.file = "swipe.wav";
  p.reading = "ISO 5-Bit, vorwärts, Paritätsfehler bei Zeichen 1";
  p.direction = "vorwärts";
  p.from = 0;
  p.to = 0.06;
  for (int i = 0; i < 900; ++i) {
    const float v = static_cast<float>(std::sin(i * 0.3));
    p.envelope.push_back({v - 0.1f, v});
  }
  double t = 0.010;
  for (int i = 0; i < 40; ++i) {
    const double length = 0.0008 + i * 0.00001;
    p.cells.push_back({static_cast<uint8_t>(i % 3 == 0), i == 17, t, t + length});
    p.fluxTimes.push_back(t);
    t += length;
  }
  p.fluxTimes.push_back(t);
  p.cellsTimed = true;
  p.chars = {{";", 5, 5, false, false}, {"9", 10, 5, false, true}, {"<", 15, 5, true, true}};
  return p;
}

TEST(PlotSvg, TimedSwipeShowsEveryPart) {
  const SvgCheck check = Drawn(TimedSwipe());
  const nlohmann::json& f = check.facts;
  EXPECT_EQ(f["title"], "magstripe plot: swipe.wav");
  EXPECT_EQ(f["fluxMarkers"], 41);
  EXPECT_EQ(f["cells"], 40);
  EXPECT_EQ(f["unsureCells"], 1);
  EXPECT_EQ(f["chars"], nlohmann::json({";", "9"}));
  EXPECT_EQ(f["lrcChars"], nlohmann::json({"<"}));
  EXPECT_EQ(f["warnedChars"], nlohmann::json({"9", "<"}));
  EXPECT_EQ(f["badBoxes"], 2);
  // TimedSwipe leaves ok unset, so the line made of coding, direction and status counts as a
  // warning. With ok set, as in the test of cells without time, no text does.
  EXPECT_EQ(f["warnedTexts"], nlohmann::json({"ISO 5-Bit, vorwärts, Paritätsfehler bei Zeichen 1"}));
  EXPECT_TRUE(f["signal"]);
  EXPECT_TRUE(f["speed"]);
  for (const char* label : {"Signal", "Zeichen", "Zellen", "Flusswechsel", "Zellgrenze", "unsichere Zelle",
                            "Zellen je Sekunde", "Richtung: vorwärts →"}) {
    EXPECT_NE(std::find(f["texts"].begin(), f["texts"].end(), label), f["texts"].end()) << label;
  }
}

TEST(PlotSvg, ACellOutsideTheTimeShownIsLeftOut) {
  plot::PlotPicture p = TimedSwipe();
  // Cell 10 ends at 19.35 ms, so cells 0 to 10 lie wholly before the new start. The ";" ends at
  // 18.45 ms and drops out with them, while "9" runs from 18.45 to 23.05 ms and stays.
  p.from = 0.02;
  // Of the 41 changes 36 are left, some still earlier than 20 ms; a marker is expected for each
  // one left in the list.
  p.fluxTimes.erase(p.fluxTimes.begin(), p.fluxTimes.begin() + 5);
  const nlohmann::json f = Drawn(p).facts;
  EXPECT_LT(f["cells"], 40);
  EXPECT_EQ(f["fluxMarkers"], 36);
  EXPECT_EQ(f["chars"], nlohmann::json({"9"}));  // partly in the time shown; the start sentinel is not
  EXPECT_EQ(f["lrcChars"], nlohmann::json({"<"}));
}

TEST(PlotSvg, CellsWithoutTimeHaveNoSignalAndNoSpeed) {
  plot::PlotPicture p;
  p.file = "CARD.DAT";
  p.reading = "ISO 5-Bit, rückwärts, LRC gut";
  p.direction = "rückwärts";
  p.reverse = true;
  p.ok = true;
  p.cells = {{1, false, 0, 0}, {1, false, 0, 0}, {0, false, 0, 0}, {1, false, 0, 0}, {0, false, 0, 0}};
  p.chars = {{";", 0, 5, false, false}};
  const nlohmann::json f = Drawn(p).facts;
  EXPECT_FALSE(f["signal"]);
  EXPECT_FALSE(f["speed"]);
  EXPECT_EQ(f["cells"], 5);
  EXPECT_EQ(f["warnedTexts"], nlohmann::json::array());
  EXPECT_NE(std::find(f["texts"].begin(), f["texts"].end(), "Richtung: rückwärts ← (Zeichen von rechts nach links)"),
            f["texts"].end());
}

TEST(PlotSvg, FileNamesAndGlyphsOfAnyBytesStayWellFormed) {
  plot::PlotPicture p;
  // The byte 0xFF never occurs in UTF-8 and XML 1.0 forbids the control character 0x01, so each
  // must become U+FFFD. The markup characters must come back unchanged once the parser has undone
  // their escaping.
  p.file = std::string("a<&\"b\xff\x01.wav");
  p.cells = {{0, false, 0, 0}};
  p.chars = {{"\x02", 0, 1, false, false}};
  const nlohmann::json f = Drawn(p).facts;
  EXPECT_EQ(f["title"], "magstripe plot: a<&\"b\uFFFD\uFFFD.wav");
  EXPECT_EQ(f["chars"], nlohmann::json({"\uFFFD"}));
}

TEST(SvgNumber, OneDecimalAtMost) {
  // 1.25 is exact in binary, so the expected "1.3" pins rounding a half away from zero. The small
  // negative value must lose its sign as well as its decimals, giving "0" and not "-0".
  const std::pair<double, const char*> cases[] = {{0, "0"}, {1.25, "1.3"}, {-0.04, "0"}, {12, "12"}, {-3.5, "-3.5"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(plot::SvgNumber(value), text) << value;
}

std::vector<plot::EnvelopeColumn> Envelope(std::span<const float> samples, double rate, double from, double to,
                                          size_t columns) {
  plot::SignalEnvelope envelope(rate, from, to, columns);
  envelope.Feed(samples);
  return envelope.Columns();
}

// A long stretch: each column spans many samples and holds their extremes.
TEST(SignalEnvelope, ManySamplesAColumnKeepTheirExtremes) {
  std::vector<float> samples(48000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(std::sin(i * 0.5));
  samples[24010] = 1.5f;  // one spike, in column 500 of 1000
  const auto envelope = Envelope(samples, 48000, 0, 1, 1000);
  ASSERT_EQ(envelope.size(), 1000u);
  EXPECT_FLOAT_EQ(envelope[500].high, 1.5f);
  // Column 100 holds samples 4800 to 4847. At 0.5 radians a sample that is nearly four periods of
  // the sine, enough for some samples to come close to both 1 and -1.
  EXPECT_NEAR(envelope[100].high, 1, 0.01);
  EXPECT_NEAR(envelope[100].low, -1, 0.01);
}

// A short stretch drawn wide: columns between samples follow the line between them.
TEST(SignalEnvelope, FewSamplesAColumnDrawAContinuousLine) {
  const std::vector<float> samples = {0, 1, 0, -1};
  const auto envelope = Envelope(samples, 1, 0, 3, 30);
  ASSERT_EQ(envelope.size(), 30u);
  // The ranges of neighbouring columns must touch or overlap, whether the line rises or falls, or
  // the drawn curve would have gaps. The 1e-6 only absorbs float rounding.
  for (size_t c = 1; c < envelope.size(); ++c) {
    EXPECT_LE(envelope[c].low, envelope[c - 1].high + 1e-6f) << c;
    EXPECT_GE(envelope[c].high, envelope[c - 1].low - 1e-6f) << c;
  }
  EXPECT_NEAR(envelope[5].low, 0.5, 1e-6);  // 0.5 to 0.6 s: on the rise from 0 to 1
  EXPECT_NEAR(envelope[5].high, 0.6, 1e-6);
  // Beyond the recording: silence.
  const auto outside = Envelope(samples, 1, 10, 12, 4);
  EXPECT_EQ(outside[2].low, 0);
  EXPECT_EQ(outside[2].high, 0);
}

// Fed in blocks of any size, it draws what it draws when fed at once.
TEST(SignalEnvelope, BlocksGiveTheSameColumns) {
  std::vector<float> samples(5000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(std::sin(i * 0.01) * std::cos(i * 0.3));
  // The two stretches take opposite cases: 5000 samples over 700 columns is about 7 samples a
  // column, while 100 samples over 640 columns leaves most columns between two samples.
  for (const auto& [from, to, columns] : {std::tuple{0.0, 5.0, 700}, std::tuple{1.2, 1.3, 640}}) {
    const auto whole = Envelope(samples, 1000, from, to, static_cast<size_t>(columns));
    plot::SignalEnvelope blocks(1000, from, to, static_cast<size_t>(columns));
    // Blocks of 333 end in the middle of columns: in the first case sample 333 falls in column 46,
    // so its extremes must carry over from one Feed to the next. The last block has only 5
    // samples, hence the minimum.
    for (size_t at = 0; at < samples.size(); at += 333) {
      blocks.Feed(std::span<const float>(samples).subspan(at, std::min<size_t>(333, samples.size() - at)));
    }
    const auto fed = blocks.Columns();
    for (size_t c = 0; c < fed.size(); ++c) {
      EXPECT_EQ(fed[c].low, whole[c].low) << c;
      EXPECT_EQ(fed[c].high, whole[c].high) << c;
    }
  }
}

// A card number's cells: their values, their stretch of signal and its flux
// changes are not in the picture.
TEST(PlotSvg, HiddenCellsShowNeitherValuesNorSignal) {
  plot::PlotPicture p = TimedSwipe();
  for (int i = 10; i < 20; ++i) p.cells[static_cast<size_t>(i)].hidden = true;
  const double hiddenFrom = p.cells[10].start;
  const double hiddenTo = p.cells[19].end;
  // The hidden flag and this call do separate jobs: the flag covers the cells' values, while
  // MaskSignal takes the flux changes and the signal of the given stretch out of the picture
  // before it is drawn.
  plot::MaskSignal(p, {{hiddenFrom, hiddenTo}});
  EXPECT_EQ(p.fluxTimes.size(), 41u - 11u);  // the changes opening cells 10 to 19 and closing 19
  const double perColumn = (p.to - p.from) / static_cast<double>(p.envelope.size());
  for (size_t c = 0; c < p.envelope.size(); ++c) {
    const double start = p.from + static_cast<double>(c) * perColumn;
    // A column that only touches the stretch must be blank too. At 0.0667 ms a column, the stretch
    // from 18.45 to 27.9 ms takes in columns 276 to 418, the first and last of them only in part.
    if (start + perColumn >= hiddenFrom && start <= hiddenTo) {
      EXPECT_EQ(p.envelope[c].high, 0) << c;
      EXPECT_EQ(p.envelope[c].low, 0) << c;
    }
  }
  cli_testing::TempDir dir;
  std::ofstream(dir.Path("p.svg"), std::ios::binary) << plot::PlotSvg(p);
  const SvgCheck check = CheckSvg(dir.Path("p.svg"));
  ASSERT_TRUE(check.parsed && check.rendered) << check.problem;
  const nlohmann::json& f = check.facts;
  EXPECT_EQ(f["fluxMarkers"], 30);
  // Ten cells are hidden and ten stars stand in their place, so the number of cells still shows
  // but not their values.
  EXPECT_EQ(std::count(f["texts"].begin(), f["texts"].end(), "*"), 10);
  EXPECT_NE(std::find(f["texts"].begin(), f["texts"].end(), "verborgen (Kartennummer)"), f["texts"].end());
}

}  // namespace
