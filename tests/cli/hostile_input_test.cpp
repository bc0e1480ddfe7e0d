// The command line against inputs and outputs that are not what they seem:
// folders, FIFOs, devices, endless or absurd texts, recordings in other
// containers or with broken samples, and outputs that are already there.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/binary_rig.h"
#include "cli/cli_rig.h"
#include "flux/swipe_synthesiser.h"
#include "support/synthetic_swipe.h"

namespace {

using cli_testing::BinaryRun;
using cli_testing::CliRun;
using cli_testing::RunBinary;
using cli_testing::RunCli;
using cli_testing::TempDir;
using nlohmann::json;

// Each test builds its inputs in a fresh TempDir, hands an argument list and sometimes standard
// input to RunCli, and then checks the exit code, standard error or what is left in the folder.
// Most refusals are compared with the whole error text, so a second message or a changed word
// fails as well. The recordings start from the one track text below: SwipeSamples turns it into
// samples, WriteRecording stores them, and decode has to give the same text back. The steps
// between damage the samples, lengthen them or rewrite the header, so the text coming back shows
// that the swipe survived.
constexpr const char* kTrack2 = ";4111111111111111=2912101?";

struct RefusalCase {
  const char* name;
  // Arguments without "@" are passed on as they stand, which is how /dev/zero and /tmp get into
  // the table.
  std::vector<std::string> args;  // "@" before a name: the file of that name in the test's folder
  std::string message;            // after "magstripe: ", with "@" likewise
};

// GoogleTest finds this overload by the argument's type and prints the case name in its messages;
// without it the parameter would appear as a dump of bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Replaces each "@name" by the full path in the test's folder. A name ends at the first colon or
// space, so "@d: ist ein Ordner" becomes the path of "d" followed by ": ist ein Ordner", and a
// file name holding either character cannot be used in the table.
std::string InDir(const TempDir& dir, const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '@') {
      out += text[i];
      continue;
    }
    // With no colon or space left, `end` is npos; the length computed from it is then far too
    // large, and substr cuts it to the rest of the text.
    const size_t end = text.find_first_of(": ", i);
    out += dir.Path(text.substr(i + 1, end - i - 1));
    // Steps back by one because the loop's ++i follows: the colon or space that ended the name is
    // looked at next and copied. For a name at the end of the text, the loop stops here.
    i = (end == std::string::npos ? text.size() : end) - 1;
  }
  return out;
}

// A folder with a good text of bits, a folder, a FIFO and a link to an endless device.
class NonRegularInput : public testing::TestWithParam<RefusalCase> {};

TEST_P(NonRegularInput, IsRefusedAtOnceAndNothingIsWritten) {
  TempDir dir;
  dir.Write("good.txt", "0000110100\n");
  std::filesystem::create_directory(dir.Path("d"));
  // Nobody opens the other end of this FIFO, so a plain blocking open for reading would hang the
  // test instead of failing it. The file's kind has to be found out before it is opened.
  ASSERT_EQ(::mkfifo(dir.Path("f").c_str(), 0600), 0);
  // The link has a recording's name but leads to a device that yields zeros without end; judging
  // by the name, or by the link instead of its target, would not give the expected message.
  std::filesystem::create_symlink("/dev/zero", dir.Path("z.wav"));
  std::vector<std::string> args;
  for (const std::string& a : GetParam().args) args.push_back(InDir(dir, a));
  const CliRun run = RunCli(args);
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "magstripe: " + InDir(dir, GetParam().message) + "\n");
  // These are the only output names the convert cases use; a refused input must not leave even an
  // empty file there.
  EXPECT_FALSE(dir.Exists("out.txt"));
  EXPECT_FALSE(dir.Exists("out.json"));
}

// /proc/self/mem is the odd one: the system reports it as a regular file, so the check of the
// file's kind lets it through and the read at its start fails. Hence it expects an input/output
// error and not the message the FIFO and the devices get.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NonRegularInput,
    testing::Values(RefusalCase{"FolderToConvert", {"convert", "@d", "@out.txt"}, "@d: ist ein Ordner"},
                    RefusalCase{"TmpToConvert", {"convert", "/tmp", "@out.json"}, "/tmp: ist ein Ordner"},
                    RefusalCase{"FifoToDecode", {"decode", "@f"}, "@f: keine gewöhnliche Datei"},
                    RefusalCase{"FifoToConvert", {"convert", "@f", "@out.txt"}, "@f: keine gewöhnliche Datei"},
                    RefusalCase{"LinkToDevZero", {"decode", "@z.wav"}, "@z.wav: keine gewöhnliche Datei"},
                    RefusalCase{"DevZero", {"decode", "/dev/zero"}, "/dev/zero: keine gewöhnliche Datei"},
                    RefusalCase{"ProcessMemory", {"decode", "/proc/self/mem"},
                                "/proc/self/mem: Ein-/Ausgabefehler des Datenträgers"},
                    RefusalCase{"Missing", {"convert", "@none.txt", "@out.txt"},
                                "@none.txt: Datei oder Ordner nicht gefunden"}),
    [](const testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

// Two refusals in turn: without --force it is enough that the name exists, with --force the kind
// of file decides. Opening a FIFO for writing without a reader would normally block, so a run that
// went that far would hang.
TEST(HostileOutput, AFifoInPlaceOfTheOutputIsNeverOpened) {
  TempDir dir;
  dir.Write("good.txt", "0000110100\n");
  ASSERT_EQ(::mkfifo(dir.Path("x.wav").c_str(), 0600), 0);
  const CliRun kept = RunCli({"convert", dir.Path("good.txt"), dir.Path("x.wav")});
  EXPECT_EQ(kept.code, 2);
  EXPECT_EQ(kept.err, "magstripe: " + dir.Path("x.wav") + " gibt es schon (--force ersetzt die Datei)\n");
  const CliRun forced = RunCli({"convert", "--force", dir.Path("good.txt"), dir.Path("x.wav")});
  EXPECT_EQ(forced.code, 2);
  EXPECT_EQ(forced.err, "magstripe: " + dir.Path("x.wav") + ": keine gewöhnliche Datei\n");
}

// Limits that keep an absurd input cheap: each refused with what was too much.
TEST(HostileInput, AbsurdTextsAreRefusedEarly) {
  std::string manyTracks;
  for (int i = 0; i < 1000000; ++i) manyTracks += "1\n";
  const struct {
    const char* name;
    std::string input;
    std::string message;
  } kCases[] = {
      {"MillionOneCellLines", manyTracks, "-: Zeile 1001: mehr als 1000 Spuren, eine Datei hat höchstens 1000"},
      {"LongTrack", "01\n" + std::string(1025, '1') + "\n",
       "-: Zeile 2: mehr als 1024 Zellen, eine Spur hat höchstens 1024"},
      {"EndlessInput", std::string(16 * 1024 * 1024 + 1, ' '),
       "-: mehr als 16 MiB, zu groß für einen Kartensatz, einen Bit-Text oder ein JSON-Dokument"},
  };
  for (const auto& c : kCases) {
    const CliRun run = RunCli({"decode", "-"}, c.input);
    EXPECT_EQ(run.code, 2) << c.name;
    EXPECT_EQ(run.err, "magstripe: " + c.message + "\n") << c.name;
    EXPECT_EQ(run.out, "") << c.name;
  }
}

// The accepted side of the limit of 1000. Exit code 1 with nothing on standard error sets tracks
// that do not decode apart from an input that is refused, which gives 2, and all the tracks still
// appear in the JSON.
TEST(HostileInput, AThousandTracksAreStillRead) {
  std::string tracks;
  for (int i = 0; i < 1000; ++i) tracks += "1\n";
  const CliRun run = RunCli({"decode", "--json", "-"}, tracks);
  EXPECT_EQ(run.code, 1);  // one cell is no character
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(json::parse(run.out)["tracks"].size(), 1000u);
}

TEST(JsonInput, WhatDecodePrintsConvertsBackToTheSameCells) {
  TempDir dir;
  ASSERT_EQ(RunCli({"encode", "--track", "2", "-o", dir.Path("A.DAT"), kTrack2}).code, 0);
  // --show-pan is needed here: a document with masked cells no longer holds the card's bits and
  // could not give the same text of bits.
  dir.Write("a.json", RunCli({"decode", "--json", "--show-pan", dir.Path("A.DAT")}).out);
  ASSERT_EQ(RunCli({"convert", dir.Path("A.DAT"), dir.Path("direct.txt")}).code, 0);
  const CliRun viaJson = RunCli({"convert", dir.Path("a.json"), dir.Path("via.txt")});
  ASSERT_EQ(viaJson.code, 0) << viaJson.err;
  EXPECT_EQ(dir.Read("via.txt"), dir.Read("direct.txt"));
  const CliRun decoded = RunCli({"decode", "--json", "--show-pan", "-"}, dir.Read("a.json"));
  EXPECT_EQ(json::parse(decoded.out)["tracks"][0]["text"], kTrack2);
}

// The cases go from the outside in: a document cut short, one without tracks, a track without
// cells, and cells with a wrong character. Entries are counted from 1, so the "0x" in second place
// is reported as "Eintrag 2".
TEST(JsonInput, ABadDocumentSaysWhatIsWrong) {
  const struct {
    const char* input;
    const char* message;
  } kCases[] = {
      {"{\"tracks\": [", "kein lesbares JSON-Dokument"},
      {"{\"file\": \"a\"}", "enthält keine Spur"},
      {"{\"tracks\": [{\"text\": \";1?\"}]}", "kein Dokument von magstripe decode oder convert (\"bits\" oder \"record\" fehlt)"},
      {"{\"tracks\": [{\"bits\": \"01\"}, {\"bits\": \"0x\"}]}", "Eintrag 2 in \"tracks\": \"bits\" enthält andere Zeichen als 0 und 1"},
  };
  for (const auto& c : kCases) {
    const CliRun run = RunCli({"decode", "-"}, c.input);
    EXPECT_EQ(run.code, 2) << c.input;
    EXPECT_EQ(run.err, std::string("magstripe: -: ") + c.message + "\n");
  }
}

// Track 2's cells framed by zeros, swiped at 48 kHz.
std::vector<float> SwipeSamples() {
  flux::SwipeSynthesis how;
  how.sampleRate = 48000;
  return testing_support::SwipeSamples({.text = kTrack2, .leadingZeros = 22, .trailingZeros = 42}, how);
}

// Written by libsndfile itself, as a recording program would.
void WriteRecording(const std::string& path, int format, const std::vector<float>& samples) {
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = 1;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // A fatal assertion in a helper returns from the helper only. The calling test goes on and then
  // fails again on the file that is not there.
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  // Closing completes the header with the final sizes, so it has to come before anything reads the
  // file.
  sf_close(file);
}

struct ContainerCase {
  const char* name;
  int format;
  const char* file;
  bool id3Tag = false;  // an ID3v2 tag in front, as some recording programs put there
};

// An ID3v2.3 tag of 256 bytes (its size in 7-bit bytes) holding nothing but padding.
std::string Id3Tag() { return std::string("ID3\x03\x00\x00\x00\x00\x02\x00", 10) + std::string(256, '\0'); }

void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.name; }

class Containers : public testing::TestWithParam<ContainerCase> {};

// By path and on standard input alike.
TEST_P(Containers, AreRecognisedByContentAndDecoded) {
  TempDir dir;
  const std::string file = GetParam().file;
  WriteRecording(dir.Path(file), GetParam().format, SwipeSamples());
  if (GetParam().id3Tag) dir.Write(file, Id3Tag() + dir.Read(file));
  const CliRun run = RunCli({"decode", "--json", "--show-pan", dir.Path(file)});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(json::parse(run.out)["tracks"][0]["text"], kTrack2);
  const CliRun converted = RunCli({"convert", dir.Path(file), dir.Path("cells.txt")});
  EXPECT_EQ(converted.code, 0) << converted.err;
  const BinaryRun piped = RunBinary(dir, "decode --json --show-pan -", "", ">out.txt", file);
  ASSERT_EQ(piped.code, 0) << piped.err;
  EXPECT_EQ(json::parse(piped.out)["tracks"][0]["text"], kTrack2);
}

INSTANTIATE_TEST_SUITE_P(Recordings, Containers,
                         testing::Values(ContainerCase{"RF64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, "swipe.rf64"},
                                         ContainerCase{"W64", SF_FORMAT_W64 | SF_FORMAT_PCM_24, "swipe.w64"},
                                         ContainerCase{"AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, "swipe.aiff"},
                                         ContainerCase{"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "swipe.flac"},
                                         ContainerCase{"WavNamedDat", SF_FORMAT_WAV | SF_FORMAT_FLOAT, "swipe.dat"},
                                         ContainerCase{"FlacNamedTxt", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "swipe.txt"},
                                         ContainerCase{"Rifx", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, "swipe.wav"},
                                         ContainerCase{"Id3ThenWav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "swipe.wav", true},
                                         ContainerCase{"Id3ThenFlac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "swipe.flac", true}),
                         [](const testing::TestParamInfo<ContainerCase>& p) { return std::string(p.param.name); });

TEST(Recordings, NonFiniteSamplesReadAsZeroAndAreCounted) {
  TempDir dir;
  std::vector<float> samples = SwipeSamples();
  samples[samples.size() / 2] = std::numeric_limits<float>::quiet_NaN();
  samples[samples.size() / 3] = std::numeric_limits<float>::infinity();
  WriteRecording(dir.Path("bad.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, samples);
  const BinaryRun run = RunBinary(dir, "decode --json --show-pan bad.wav");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(json::parse(run.out)["tracks"][0]["text"], kTrack2);
  EXPECT_EQ(run.err, "magstripe: bad.wav: 2 Abtastwerte ohne Zahlenwert (NaN oder unendlich) als 0 gelesen\n");
}

// A sample far beyond full scale is clipped: the swipe around it is read whole.
TEST(Recordings, AnOutlierSampleDoesNotLoseTheSwipe) {
  TempDir dir;
  for (const size_t every : {size_t{0}, size_t{1000}}) {
    std::vector<float> samples = SwipeSamples();
    samples[samples.size() / 2] = 1e30f;
    for (size_t i = every; every > 0 && i < samples.size(); i += every) samples[i] = i % 2 ? 1e30f : -1e30f;
    WriteRecording(dir.Path("outlier.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, samples);
    const BinaryRun run = RunBinary(dir, "decode --json --show-pan outlier.wav");
    EXPECT_EQ(run.code, 0) << every << ": " << run.err;
    EXPECT_EQ(json::parse(run.out)["tracks"][0]["text"], kTrack2) << every;
  }
}

// A recording on standard input is read however long it is, as by its path;
// the 16 MiB bound is for texts and documents.
TEST(Recordings, ALongRecordingOnStandardInput) {
  TempDir dir;
  std::vector<float> samples = SwipeSamples();
  samples.resize(9'000'000, 0.0f);  // 18 MB as 16-bit samples
  WriteRecording(dir.Path("long.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, samples);
  const BinaryRun run = RunBinary(dir, "decode --json --show-pan -", "", ">out.txt", "long.wav");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(json::parse(run.out)["tracks"][0]["text"], kTrack2);
}

// A recorder killed mid-write leaves the data size at 0: what is there is read, with a word.
TEST(Recordings, AnUnfinishedHeaderIsReadWithAWarning) {
  TempDir dir;
  WriteRecording(dir.Path("whole.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, SwipeSamples());
  std::string bytes = dir.Read("whole.wav");
  const size_t data = bytes.find("data");
  ASSERT_NE(data, std::string::npos);
  bytes.replace(data + 4, 4, std::string(4, '\0'));
  dir.Write("unfinished.wav", bytes);
  const struct {
    std::string file;
    std::string input;  // the file on standard input
  } ways[] = {{"unfinished.wav", ""}, {"-", "unfinished.wav"}};
  for (const auto& way : ways) {
    const BinaryRun run = RunBinary(dir, "decode --json --show-pan " + way.file, "", ">out.txt", way.input);
    ASSERT_EQ(run.code, 0) << way.file << ": " << run.err;
    EXPECT_EQ(json::parse(run.out)["tracks"][0]["text"], kTrack2);
    EXPECT_EQ(run.err, "magstripe: " + way.file +
                           ": WAV-Kopf nicht abgeschlossen (Datengröße 0); dekodiert wurde, was vorhanden ist\n");
  }
}

// Half a second of silence and a recording without a single sample fail differently: the first
// message begins with the file, the second ends with it.
TEST(Recordings, NoCardNamesTheFile) {
  TempDir dir;
  WriteRecording(dir.Path("quiet.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, std::vector<float>(24000, 0.0f));
  WriteRecording(dir.Path("empty.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, {});
  EXPECT_EQ(RunCli({"decode", dir.Path("quiet.wav")}).err,
            "magstripe: " + dir.Path("quiet.wav") + ": Keine Karte in der Aufnahme\n");
  EXPECT_EQ(RunCli({"decode", dir.Path("empty.wav")}).err,
            "magstripe: Keine Karte in der Aufnahme: " + dir.Path("empty.wav") + "\n");
}

// Every command that writes a file, and every output format: an existing file
// stays untouched without --force and is replaced with it.
struct ExistingOutputCase {
  const char* name;
  std::vector<std::string> args;  // "@" before a name: the file of that name in the test's folder
  const char* output;             // the file the command writes, there already
};

void PrintTo(const ExistingOutputCase& c, std::ostream* os) { *os << c.name; }

class ExistingOutput : public testing::TestWithParam<ExistingOutputCase> {};

TEST_P(ExistingOutput, IsReplacedOnlyWithForce) {
  const ExistingOutputCase& c = GetParam();
  TempDir dir;
  ASSERT_EQ(RunCli({"encode", "--track", "2", "-o", dir.Path("A.DAT"), kTrack2}).code, 0);
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(InDir(dir, arg));
  dir.Write(c.output, "keep");
  const CliRun refused = RunCli(args);
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(refused.err, "magstripe: " + dir.Path(c.output) + " gibt es schon (--force ersetzt die Datei)\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(dir.Read(c.output), "keep");
  args.push_back("--force");
  const CliRun forced = RunCli(args);
  EXPECT_EQ(forced.code, 0) << forced.err;
  EXPECT_NE(dir.Read(c.output), "keep");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ExistingOutput,
    testing::Values(ExistingOutputCase{"ConvertToRecord", {"convert", "@A.DAT", "@B.DAT"}, "B.DAT"},
                    ExistingOutputCase{"ConvertToBits", {"convert", "@A.DAT", "@b.txt"}, "b.txt"},
                    ExistingOutputCase{"ConvertToJson", {"convert", "@A.DAT", "@b.json"}, "b.json"},
                    ExistingOutputCase{"ConvertToWav", {"convert", "@A.DAT", "@b.wav"}, "b.wav"},
                    ExistingOutputCase{"Encode", {"encode", "--track", "2", "-o", "@B.DAT", ";1?"}, "B.DAT"},
                    ExistingOutputCase{"PlotBesideItsInput", {"plot", "@A.DAT"}, "A.svg"},
                    ExistingOutputCase{"Read", {"read", "--reader", "sim", "-o", "@B.DAT"}, "B.DAT"},
                    ExistingOutputCase{"Merge", {"merge", "@A.DAT", "@A.DAT", "-o", "@B.DAT"}, "B.DAT"}),
    [](const testing::TestParamInfo<ExistingOutputCase>& p) { return std::string(p.param.name); });

// An empty value given on purpose is an error and does not count as the option left out.
TEST(CommandLine, AnEmptyReaderIsRefused) {
  const CliRun run = RunCli({"--reader", ""});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "magstripe: Ungültiger Leser \"\": unbekannte Art (erlaubt: auto, sim, wav:, alsa:, msr:, kbd:, hid:, typed)\n");
}

TEST(CommandLine, HelpShowsRequiredArgumentsAsRequired) {
  const struct {
    const char* subcommand;
    const char* usage;
  } kCases[] = {
      {"decode", "magstripe decode [OPTIONEN] DATEI..."},
      {"encode", "magstripe encode [OPTIONEN] TEXT"},
      {"convert", "magstripe convert [OPTIONEN] EIN AUS"},
  };
  for (const auto& c : kCases) {
    const CliRun run = RunCli({c.subcommand, "--help"});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find(c.usage), std::string::npos) << run.out;
    // Takes the last word of the usage line and looks for it behind an opening bracket, the mark
    // of an optional argument: for convert, "[AUS" must not appear. EIN is covered only by the
    // usage line above.
    EXPECT_EQ(run.out.find("[" + std::string(c.usage).substr(std::string(c.usage).rfind(' ') + 1)), std::string::npos)
        << run.out;
  }
}

// The help has to use the same word in both places, and the synonym "Kartenschlitz" must not turn
// up anywhere in it.
TEST(CommandLine, OneWordForTheSimulatedSlot) {
  const CliRun run = RunCli({"--help"});
  EXPECT_NE(run.out.find("sonst der Kartenslot-Simulator"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("immer der Kartenslot-Simulator"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Kartenschlitz"), std::string::npos);
}

}  // namespace
