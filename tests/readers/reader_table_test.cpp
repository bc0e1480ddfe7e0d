/*
 * Checks how the text that chooses a card reader is parsed, and that the documentation keeps up
 * with the table of readers. Two parameterised suites feed one text per row to the parser, one
 * comparing the resulting fields and the other the full German refusal. The last test walks the
 * reader table and looks each name up in the help, the manual page, the shell completion and the
 * readme, so a reader added to the table fails here until it is documented in all four.
 */
#include "readers/reader_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/build_paths.h"

namespace {

using readers::ReaderKind;

// 0 in `channel` or `track` stands for an option that was not given and has no default, as in the
// plain wav row; msr without a track comes out as 2.
struct ChoiceCase {
  const char* name;
  const char* text;
  readers::ReaderKind kind;
  const char* path;
  int channel;
  int track;
  // Rows that leave it out expect 1, so the default is checked for readers without that option
  // too.
  int swipe = 1;
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ReaderForms : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ReaderForms, ParsesIntoItsFields) {
  const ChoiceCase& c = GetParam();
  const readers::ReaderChoiceParse r = readers::ParseReaderChoice(c.text);
  // The error is an optional text; it is printed when there is one, and the fields are compared
  // only if there is none.
  ASSERT_FALSE(r.error) << *r.error;
  EXPECT_EQ(r.choice.kind, c.kind);
  EXPECT_EQ(r.choice.path, c.path);
  EXPECT_EQ(r.choice.channel, c.channel);
  EXPECT_EQ(r.choice.track, c.track);
  EXPECT_EQ(r.choice.swipe, c.swipe);
}

// A path may hold commas, and only a part of the form key=value is split off:
// wav:a,b.wav,swipe=2,channel=1 keeps a,b.wav as the path, and alsa:hw:1,0 keeps its 0.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ReaderForms,
    testing::Values(ChoiceCase{"Auto", "auto", readers::ReaderKind::Auto, "", 0, 0},
                    ChoiceCase{"Sim", "sim", readers::ReaderKind::Sim, "", 0, 0},
                    ChoiceCase{"Wav", "wav:swipe.wav", readers::ReaderKind::Wav, "swipe.wav", 0, 0},
                    ChoiceCase{"WavChannel", "wav:/tmp/a,b.wav,channel=2", readers::ReaderKind::Wav, "/tmp/a,b.wav", 2, 0},
                    ChoiceCase{"WavSwipe", "wav:a.wav,swipe=3", readers::ReaderKind::Wav, "a.wav", 0, 0, 3},
                    ChoiceCase{"WavChannelAndSwipe", "wav:a,b.wav,swipe=2,channel=1", readers::ReaderKind::Wav, "a,b.wav", 1, 0, 2},
                    ChoiceCase{"AlsaWithComma", "alsa:hw:1,0", readers::ReaderKind::Alsa, "hw:1,0", 0, 0},
                    ChoiceCase{"Msr", "msr:/dev/ttyUSB0", readers::ReaderKind::Msr, "/dev/ttyUSB0", 0, 2},
                    ChoiceCase{"MsrTrack3", "msr:/dev/hidraw1,track=3", readers::ReaderKind::Msr, "/dev/hidraw1", 0, 3},
                    ChoiceCase{"KeyboardWedge", "kbd:/dev/input/event3", readers::ReaderKind::Kbd, "/dev/input/event3", 0, 0},
                    ChoiceCase{"KeyboardWedgeTrack1", "kbd:/tmp/keys,1.fifo,track=1", readers::ReaderKind::Kbd,
                               "/tmp/keys,1.fifo", 0, 1},
                    ChoiceCase{"Hid", "hid:/dev/hidraw2,track=3", readers::ReaderKind::Hid, "/dev/hidraw2", 0, 3},
                    ChoiceCase{"Typed", "typed", readers::ReaderKind::Typed, "", 0, 0},
                    ChoiceCase{"MsrLowCoercivityTrack1", "msr:/dev/a,b,coercivity=lo,track=1", readers::ReaderKind::Msr,
                               "/dev/a,b", 0, 1}),
    [](const testing::TestParamInfo<ChoiceCase>& p) { return std::string(p.param.name); });

struct RefusalCase {
  const char* name;
  const char* text;
  const char* message;
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class ReaderChoiceRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(ReaderChoiceRefusals, SaysWhyInGerman) {
  const readers::ReaderChoiceParse r = readers::ParseReaderChoice(GetParam().text);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(*r.error, GetParam().message);
}

// The accepted rows above do not compare the coercivity, so it is checked here. Together with the
// row that puts coercivity before track, the last case shows that those two options may come in
// either order.
TEST(ReaderChoice, CoercivityIsHighUnlessLowIsAsked) {
  EXPECT_EQ(readers::ParseReaderChoice("msr:/dev/ttyUSB0").choice.coercivity, devices::MsrCoercivity::kHigh);
  EXPECT_EQ(readers::ParseReaderChoice("msr:/dev/ttyUSB0,coercivity=hi").choice.coercivity,
            devices::MsrCoercivity::kHigh);
  EXPECT_EQ(readers::ParseReaderChoice("msr:/dev/ttyUSB0,track=3,coercivity=lo").choice.coercivity,
            devices::MsrCoercivity::kLow);
}

// The text is quoted back whole, so each message depends on its input. A misspelt key=value, as
// chanel=2, is refused as an option and not taken into the path, and an option known to one reader
// is refused by another. An explicit channel=0 is out of range, although 0 is what an absent
// channel gives.
INSTANTIATE_TEST_SUITE_P(
    Refused, ReaderChoiceRefusals,
    testing::Values(
        RefusalCase{"UnknownKind", "usb:/dev/x",
                    "Ungültiger Leser \"usb:/dev/x\": unbekannte Art (erlaubt: auto, sim, wav:, alsa:, msr:, kbd:, hid:, typed)"},
        RefusalCase{"Empty", "", "Ungültiger Leser \"\": unbekannte Art (erlaubt: auto, sim, wav:, alsa:, msr:, kbd:, hid:, typed)"},
        RefusalCase{"TrackZero", "msr:/dev/ttyUSB0,track=0",
                    "Ungültiger Leser \"msr:/dev/ttyUSB0,track=0\": track muss eine Zahl von 1 bis 3 sein"},
        RefusalCase{"TrackFour", "msr:/dev/ttyUSB0,track=4",
                    "Ungültiger Leser \"msr:/dev/ttyUSB0,track=4\": track muss eine Zahl von 1 bis 3 sein"},
        RefusalCase{"TrackText", "msr:/dev/ttyUSB0,track=two",
                    "Ungültiger Leser \"msr:/dev/ttyUSB0,track=two\": track muss eine Zahl von 1 bis 3 sein"},
        RefusalCase{"MsrWithoutPath", "msr:", "Ungültiger Leser \"msr:\": der Pfad fehlt"},
        RefusalCase{"MsrOnlyOptions", "msr:,coercivity=hi", "Ungültiger Leser \"msr:,coercivity=hi\": der Pfad fehlt"},
        RefusalCase{"CoercivityMedium", "msr:/dev/ttyUSB0,coercivity=mid",
                    "Ungültiger Leser \"msr:/dev/ttyUSB0,coercivity=mid\": coercivity muss hi oder lo sein"},
        RefusalCase{"WavWithoutPath", "wav:,channel=1", "Ungültiger Leser \"wav:,channel=1\": der Pfad fehlt"},
        RefusalCase{"WavSwipeZero", "wav:a.wav,swipe=0",
                    "Ungültiger Leser \"wav:a.wav,swipe=0\": swipe muss eine Zahl von 1 bis 9999 sein"},
        RefusalCase{"WavChannelZero", "wav:a.wav,channel=0",
                    "Ungültiger Leser \"wav:a.wav,channel=0\": channel muss eine Zahl von 1 bis 64 sein"},
        RefusalCase{"AlsaWithoutDevice", "alsa:", "Ungültiger Leser \"alsa:\": das Gerät fehlt"},
        RefusalCase{"MisspeltOption", "wav:t2.wav,chanel=2",
                    "Ungültiger Leser \"wav:t2.wav,chanel=2\": unbekannte Option chanel (erlaubt: channel, swipe)"},
        RefusalCase{"OptionOfAnotherReader", "kbd:/dev/input/event3,coercivity=lo",
                    "Ungültiger Leser \"kbd:/dev/input/event3,coercivity=lo\": unbekannte Option coercivity (erlaubt: "
                    "track)"},
        RefusalCase{"KeyboardTrackFour", "kbd:/dev/input/event3,track=4",
                    "Ungültiger Leser \"kbd:/dev/input/event3,track=4\": track muss eine Zahl von 1 bis 3 sein"},
        RefusalCase{"TypedWithPath", "typed:/dev/stdin", "Ungültiger Leser \"typed:/dev/stdin\": typed steht allein, ohne \":\""},
        RefusalCase{"HidWithoutPath", "hid:", "Ungültiger Leser \"hid:\": der Pfad fehlt"}),
    [](const testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

}  // namespace

namespace {

// A file that cannot be opened gives an empty string, so the searches in it fail and the test does
// not pass by mistake.
std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(testing_paths::kSourceDir) + "/" + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReaderTable, HelpManualCompletionAndReadmeNameEveryReader) {
  const std::string forms = readers::ReaderForms();
  const std::string manual = SourceFile("src/cli/magstripe.1");
  const std::string completion = SourceFile("packaging/magstripe.bash");
  const std::string readme = SourceFile("README.md");
  const size_t kinds = completion.find("compgen -W \"auto sim");
  ASSERT_NE(kinds, std::string::npos);
  // The kinds offered, each after a blank.
  const std::string offered = " " + completion.substr(kinds + 12, completion.find('\n', kinds) - kinds - 12);
  for (const readers::ReaderRow& row : readers::ReaderTable()) {
    const std::string name(row.name);
    // A reader whose form is just its name takes no path, as typed does, and is looked up without
    // a colon. The manual then needs `.B typed`, but `.BI wav: ` for a reader with a path.
    const bool alone = row.form == row.name;
    EXPECT_NE(forms.find("  " + std::string(row.form)), std::string::npos) << name;
    EXPECT_NE(manual.find(alone ? ".B " + name + "\n" : ".BI " + name + ": "), std::string::npos) << name;
    EXPECT_NE(offered.find(" " + name + (alone ? "" : ":")), std::string::npos) << name;
    EXPECT_NE(readme.find("| `" + name + (alone ? "" : ":")), std::string::npos) << name;
    // The analyzer opens every reader it can use; `read` takes a swipe from each.
    EXPECT_TRUE(row.swipe) << name;
    // Auto and sim are left out, so their rows may go without an `open`.
    if (row.inAnalyzer && row.kind != readers::ReaderKind::Auto && row.kind != readers::ReaderKind::Sim) {
      EXPECT_TRUE(row.open) << name;
    }
    if (!row.group.empty()) {
      EXPECT_NE(readme.find("`" + std::string(row.group) + "`"), std::string::npos) << name;
    }
  }
}

}  // namespace
