// The README's first screen against the built program: it says the program
// speaks German, and the decoded card it shows is what decode prints for
// that card.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "cli/binary_rig.h"
#include "cli/cli_rig.h"
#include "support/build_paths.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RunBinary;
using cli_testing::TempDir;

// Everything above the build and install details.
std::string FirstScreen() {
  std::ifstream in(std::string(testing_paths::kSourceDir) + "/README.md");
  const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return readme.substr(0, readme.find("\n## "));
}

TEST(ReadmeFirstScreen, SaysItSpeaksGermanAndShowsWhatDecodePrints) {
  const std::string screen = FirstScreen();
  EXPECT_NE(screen.find("Its messages, help and screens are German."), std::string::npos);

  const std::string command = "(`magstripe decode KARTE.DAT`):\n\n```\n";
  const size_t from = screen.find(command);
  ASSERT_NE(from, std::string::npos) << "the README shows a decoded card";
  const size_t start = from + command.size();
  const std::string shown = screen.substr(start, screen.find("```", start) - start);

  // The card whose masked number the README shows (4539 5787 6362 1486).
  TempDir dir;
  ASSERT_EQ(RunBinary(dir, "encode --track 2 -o KARTE.DAT ';4539578763621486=2812101000000000?'").code, 0);
  const CliRun decoded = RunBinary(dir, "decode KARTE.DAT");
  EXPECT_EQ(decoded.code, 0);
  EXPECT_EQ(decoded.out, shown);
}

// The transit card's line, cut short in the README at its ellipsis.
TEST(ReadmeFirstScreen, ShowsWhatDecodePrintsForATransitCard) {
  const std::string screen = FirstScreen();
  const std::string command = "`magstripe decode swipe.wav`):\n\n```\n";
  const size_t from = screen.find(command);
  ASSERT_NE(from, std::string::npos) << "the README shows a transit card";
  const size_t start = from + command.size();
  const std::string shown = screen.substr(start, screen.find("…", start) - start);

  TempDir dir;
  std::ifstream in(std::string(testing_paths::kSourceDir) + "/tests/data/real-swipes/metrocard-ezpay.wav",
                   std::ios::binary);
  dir.Write("swipe.wav", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  const CliRun decoded = RunBinary(dir, "decode swipe.wav");
  EXPECT_EQ(decoded.code, 1);
  EXPECT_EQ(decoded.out.substr(0, shown.size()), shown);
}

}  // namespace
