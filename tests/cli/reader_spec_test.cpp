/*
 * Checks how the text of a --reader option is taken apart, with one table of accepted texts and
 * one of refused ones. Each row becomes a test of its own: an accepted text must give no error and
 * exactly the listed fields, a refused one an error whose whole German message matches. Both
 * suites go through cli::ParseReaderSpec and share no state, so a new form needs only a new row.
 */
#include "cli/reader_spec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cli::ReaderKind;

// Every row lists all fields, including those its text does not mention: channel is then 0 and
// track 2.
struct SpecCase {
  const char* name;
  const char* text;
  ReaderKind kind;
  const char* path;
  int channel;
  int track;
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const SpecCase& c, std::ostream* os) { *os << c.name; }

class ReaderSpecForms : public testing::TestWithParam<SpecCase> {};

TEST_P(ReaderSpecForms, ParsesIntoItsFields) {
  const SpecCase& c = GetParam();
  const cli::ReaderSpecParse r = cli::ParseReaderSpec(c.text);
  // The message is dereferenced only when the assertion fails, that is, when there is an error to
  // show.
  ASSERT_FALSE(r.error) << *r.error;
  EXPECT_EQ(r.spec.kind, c.kind);
  EXPECT_EQ(r.spec.path, c.path);
  EXPECT_EQ(r.spec.channel, c.channel);
  EXPECT_EQ(r.spec.track, c.track);
}

// Commas and colons may belong to the path: only the trailing option is cut off, so
// "/tmp/a,b.wav,channel=2" gives the path "/tmp/a,b.wav" and channel 2, and "hw:1,0" stays whole.
// GoogleTest builds test names from the name column, which must therefore be unique and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ReaderSpecForms,
    testing::Values(SpecCase{"Auto", "auto", ReaderKind::Auto, "", 0, 2},
                    SpecCase{"Sim", "sim", ReaderKind::Sim, "", 0, 2},
                    SpecCase{"Wav", "wav:swipe.wav", ReaderKind::Wav, "swipe.wav", 0, 2},
                    SpecCase{"WavChannel", "wav:/tmp/a,b.wav,channel=2", ReaderKind::Wav, "/tmp/a,b.wav", 2, 2},
                    SpecCase{"AlsaWithComma", "alsa:hw:1,0", ReaderKind::Alsa, "hw:1,0", 0, 2},
                    SpecCase{"Msr", "msr:/dev/ttyUSB0", ReaderKind::Msr, "/dev/ttyUSB0", 0, 2},
                    SpecCase{"MsrTrack3", "msr:/dev/hidraw1,track=3", ReaderKind::Msr, "/dev/hidraw1", 0, 3}),
    [](const testing::TestParamInfo<SpecCase>& p) { return std::string(p.param.name); });

struct RefusalCase {
  const char* name;
  const char* text;
  const char* message;
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class ReaderSpecRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(ReaderSpecRefusals, SaysWhyInGerman) {
  const cli::ReaderSpecParse r = cli::ParseReaderSpec(GetParam().text);
  // Must stop the test here, as the next line dereferences the error.
  ASSERT_TRUE(r.error);
  EXPECT_EQ(*r.error, GetParam().message);
}

// Each message quotes the text as it was given, options included. Tracks 0 and 4 lie just outside
// the range of 1 to 3, and "wav:,channel=1" shows that an option does not make up for an empty
// path.
INSTANTIATE_TEST_SUITE_P(
    Refused, ReaderSpecRefusals,
    testing::Values(
        RefusalCase{"UnknownKind", "usb:/dev/x",
                    "Ungültiger Leser \"usb:/dev/x\": unbekannte Art (erlaubt: auto, sim, wav:, alsa:, msr:)"},
        RefusalCase{"Empty", "", "Ungültiger Leser \"\": unbekannte Art (erlaubt: auto, sim, wav:, alsa:, msr:)"},
        RefusalCase{"TrackZero", "msr:/dev/ttyUSB0,track=0",
                    "Ungültiger Leser \"msr:/dev/ttyUSB0,track=0\": track muss eine Zahl von 1 bis 3 sein"},
        RefusalCase{"TrackFour", "msr:/dev/ttyUSB0,track=4",
                    "Ungültiger Leser \"msr:/dev/ttyUSB0,track=4\": track muss eine Zahl von 1 bis 3 sein"},
        RefusalCase{"TrackText", "msr:/dev/ttyUSB0,track=two",
                    "Ungültiger Leser \"msr:/dev/ttyUSB0,track=two\": track muss eine Zahl von 1 bis 3 sein"},
        RefusalCase{"MsrWithoutPath", "msr:", "Ungültiger Leser \"msr:\": der Pfad fehlt"},
        RefusalCase{"WavWithoutPath", "wav:,channel=1", "Ungültiger Leser \"wav:,channel=1\": der Pfad fehlt"},
        RefusalCase{"WavChannelZero", "wav:a.wav,channel=0",
                    "Ungültiger Leser \"wav:a.wav,channel=0\": channel muss eine Zahl von 1 bis 64 sein"},
        RefusalCase{"AlsaWithoutDevice", "alsa:", "Ungültiger Leser \"alsa:\": das Gerät fehlt"}),
    [](const testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

}  // namespace
