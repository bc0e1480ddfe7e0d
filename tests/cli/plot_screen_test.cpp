// plot on the built program as a newcomer meets it: a recording in which
// nothing decodes still gets its picture (the signal, no flux changes made
// up), the picture's name is printed, and a whole track fits a 1400-pixel
// screen with every text at its own size.

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "cli/binary_rig.h"
#include "cli/cli_rig.h"
#include "cli/plot_check.h"
#include "platform/wav_file.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RunBinary;
using cli_testing::TempDir;
using plot_testing::CheckSvg;
using plot_testing::SvgCheck;

constexpr int kRate = 48000;

TEST(PlotScreen, ARecordingWithoutACardShowsItsSignalAndEndsWith1) {
  TempDir dir;
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0, 0.05f);
  std::vector<float> hiss(kRate / 2);
  for (float& v : hiss) v = noise(random);
  ASSERT_EQ(platform::WriteWav(dir.Path("hiss.wav"), hiss, kRate), "");

  const CliRun run = RunBinary(dir, "plot hiss.wav");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "magstripe: hiss.wav: Keine Karte in der Aufnahme; das Bild zeigt das Signal\n");
  EXPECT_EQ(run.out, "hiss.svg geschrieben\n");
  const SvgCheck check = CheckSvg(dir.Path("hiss.svg"));
  ASSERT_TRUE(check.parsed) << check.problem;
  EXPECT_TRUE(check.rendered) << check.problem;
  EXPECT_TRUE(check.facts["signal"]);
  EXPECT_EQ(check.facts["fluxMarkers"], 0);
  EXPECT_EQ(check.facts["cells"], 0);
  EXPECT_EQ(check.facts["warnedTexts"], nlohmann::json({"Keine Karte in der Aufnahme"}));

  // An input that cannot be read at all still gets no picture.
  dir.Write("broken.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
  EXPECT_EQ(RunBinary(dir, "plot broken.wav").code, 2);
  EXPECT_FALSE(dir.Exists("broken.svg"));
}

// The picture's width and the scale of its header, as written.
struct HeaderFit {
  double width = 0;
  double scale = 0;
};

HeaderFit Fit(const std::string& svg) {
  std::smatch width, scale;
  EXPECT_TRUE(std::regex_search(svg, width, std::regex("<svg[^>]* width=\"([0-9.]+)\"")));
  EXPECT_TRUE(std::regex_search(svg, scale, std::regex("<g transform=\"scale\\(([0-9.]+)\\)\"")));
  return {std::stod(width[1]), std::stod(scale[1])};
}

TEST(PlotScreen, TheHeaderStaysReadableFittedToAScreen) {
  TempDir dir;
  ASSERT_EQ(RunBinary(dir, "encode --track 1 -o long.dat '%B4111111111111111^MUSTERMANN/ERIKA^29121010000000000000?'").code, 0);
  ASSERT_EQ(RunBinary(dir, "encode --track 2 -o short.dat ';1?'").code, 0);
  ASSERT_EQ(RunBinary(dir, "convert long.dat long.wav").code, 0);
  for (const char* name : {"long.dat", "long.wav", "short.dat"}) {
    const std::string input = name;
    const std::string output = input.substr(0, input.find('.')) + (input.ends_with(".wav") ? "-signal.svg" : ".svg");
    const CliRun run = RunBinary(dir, "plot " + input + " -o " + output);
    ASSERT_EQ(run.code, 0) << name << ": " << run.err;
    EXPECT_EQ(run.out, output + " geschrieben\n");
    const HeaderFit fit = Fit(dir.Read(output));
    // Shown on a 1400-pixel screen nothing is shrunk, the header not blown up.
    EXPECT_LE(fit.width, 1400) << name;
    EXPECT_EQ(fit.scale, 1.0) << name;
  }
}

}  // namespace
