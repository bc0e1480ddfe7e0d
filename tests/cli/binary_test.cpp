// A few runs of the built program: the command line reaches main, exit codes
// and standard error come out as the in-process runs say.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/binary_rig.h"
#include "cli/cli_rig.h"

namespace {

using cli_testing::BinaryRun;
using cli_testing::RunBinary;
using cli_testing::TempDir;

TEST(Binary, VersionAndBadReader) {
  TempDir dir;
  const BinaryRun version = RunBinary(dir, "--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("magstripe ") + MAGSTRIPE_VERSION + "\n");

  const BinaryRun reader = RunBinary(dir, "", "MAGSTRIPE_READER=msr:/dev/ttyUSB0,track=9");
  EXPECT_EQ(reader.code, 2);
  EXPECT_EQ(reader.err,
            "magstripe: Ungültiger Leser \"msr:/dev/ttyUSB0,track=9\": track muss eine Zahl von 1 bis 3 sein\n");
}

TEST(Binary, EncodeDecodeAndAMissingFile) {
  TempDir dir;
  EXPECT_EQ(RunBinary(dir, "encode --track 2 ';4111111111111111=2912101?'").code, 0);
  const BinaryRun decoded = RunBinary(dir, "decode CARD.DAT");
  EXPECT_EQ(decoded.code, 0);
  EXPECT_EQ(decoded.out.substr(0, decoded.out.find('\n')),
            "CARD.DAT: ISO 5-Bit, vorwärts, LRC gut: ;411111******1111=2912101?");

  const BinaryRun missing = RunBinary(dir, "decode CARD.DAT NONE.DAT");
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err, "magstripe: NONE.DAT: Datei oder Ordner nicht gefunden\n");
}

TEST(Binary, DoubleDashEndsTheOptions) {
  TempDir dir;
  ASSERT_EQ(RunBinary(dir, "encode --track 2 -o ./-x.dat ';1?'").code, 0);
  const BinaryRun decoded = RunBinary(dir, "decode -- -x.dat");
  EXPECT_EQ(decoded.code, 0) << decoded.err;
  EXPECT_EQ(decoded.out.substr(0, decoded.out.find(':')), "-x.dat");
}

TEST(Binary, PlotDrawsARecordingOnceAndMasksTheCardNumber) {
  TempDir dir;
  ASSERT_EQ(RunBinary(dir, "encode --track 2 ';4111111111111111=2912101?'").code, 0);
  ASSERT_EQ(RunBinary(dir, "convert CARD.DAT swipe.wav").code, 0);
  const BinaryRun plotted = RunBinary(dir, "plot swipe.wav");
  EXPECT_EQ(plotted.code, 0) << plotted.err;
  const std::string svg = dir.Read("swipe.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_EQ(svg.find("4111111111111111"), std::string::npos);

  const BinaryRun again = RunBinary(dir, "plot swipe.wav");
  EXPECT_EQ(again.code, 2);
  EXPECT_EQ(again.err, "magstripe: swipe.svg gibt es schon (--force ersetzt die Datei)\n");
  EXPECT_EQ(dir.Read("swipe.svg"), svg);

  const BinaryRun missing = RunBinary(dir, "plot none.wav");
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err, "magstripe: none.wav: Datei oder Ordner nicht gefunden\n");
}

// A write that runs out of room (here the file size limit, as a full disk
// would) leaves the old file as it was and no temporary file beside it.
TEST(Binary, AFailedWavWriteKeepsTheOldFile) {
  TempDir dir;
  ASSERT_EQ(RunBinary(dir, "encode --track 2 ';4111111111111111=2912101?'").code, 0);
  ASSERT_EQ(RunBinary(dir, "convert CARD.DAT out.wav --rate 8000").code, 0);
  const std::string good = dir.Read("out.wav");
  const BinaryRun failed =
      RunBinary(dir, "convert --force CARD.DAT out.wav --rate 96000", "trap '' XFSZ; ulimit -f 64;");
  EXPECT_EQ(failed.code, 2);
  EXPECT_EQ(failed.err, "magstripe: out.wav: Datei zu groß\n");
  EXPECT_EQ(dir.Read("out.wav"), good);
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
