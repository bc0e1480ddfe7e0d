// A newcomer's mistakes on the built program: each is answered with what is
// right (the subcommands or options, nearest first; the subcommand's own
// help; the inputs there are), and nothing is written under a wrong name.
// Numbers take the decimal comma the program prints as well as a point.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/binary_rig.h"
#include "cli/cli_rig.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RunBinary;
using cli_testing::TempDir;

// One command line and what is expected of it. The table below fills the members by position, so
// changing their order means changing every row.
struct MistakeCase {
  const char* name;
  std::string arguments;  // as the shell reads them, in a folder holding card.dat and swipe.wav
  int code;
  // The whole of standard error, compared character for character; an empty text means the program
  // must stay silent there.
  std::string err;
  // Names in the case's folder that must not exist after the call; an empty list checks nothing.
  std::vector<std::string> notWritten;
};

// GoogleTest finds this through the argument's type and prints the name in its messages; without
// it the struct would show up as raw bytes.
void PrintTo(const MistakeCase& c, std::ostream* os) { *os << c.name; }

class Mistakes : public testing::TestWithParam<MistakeCase> {};

// Each case gets a folder of its own, so files left by one call cannot decide how another ends.
TEST_P(Mistakes, SayWhatIsRight) {
  TempDir dir;
  // The two preparing calls keep this order because convert reads the card.dat that encode writes.
  // ASSERT ends the case at once, so a failed preparation is not mistaken for a wrong message.
  ASSERT_EQ(RunBinary(dir, "encode --track 2 -o card.dat ';4111111111111111=2912101?'").code, 0);
  ASSERT_EQ(RunBinary(dir, "convert card.dat swipe.wav").code, 0);
  dir.Write("README.md", "# Magstripe Analyzer\n\nA full-screen analyzer.\n");
  const CliRun run = RunBinary(dir, GetParam().arguments);
  EXPECT_EQ(run.code, GetParam().code);
  EXPECT_EQ(run.err, GetParam().err);
  for (const std::string& name : GetParam().notWritten) EXPECT_FALSE(dir.Exists(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Binary, Mistakes,
    testing::Values(
        MistakeCase{"MisspeltSubcommand", "dekodiere card.dat", 2,
                    "magstripe: unbekannter Unterbefehl dekodiere; es gibt decode, device, encode, convert, read, write, diff, merge, erase, plot, copy\n"
                    "Aufrufe und Optionen zeigt: magstripe --help\n", {}},
        MistakeCase{"MisspeltOption", "decode --bit 5 card.dat", 2,
                    "magstripe: unbekannte Option --bit; decode kennt --bits, --help, --json, --repair, --show-pan\n"
                    "Aufrufe und Optionen zeigt: magstripe decode --help\n", {}},
        MistakeCase{"NoInputOfDecode", "decode README.md", 2,
                    "magstripe: README.md: keine Eingabe, die magstripe liest (Kartensatz, Tonaufnahme, Bit-Text "
                    "aus 0 und 1, JSON von decode oder convert); als Bit-Text gelesen: Zeile 3, Spalte 1: 'A' ist "
                    "kein Bit (erlaubt sind 0, 1, Leerzeichen und # für Kommentare)\n", {}},
        MistakeCase{"EncodeToAWavName", "encode --track 2 -o neu.wav ';1?'", 2,
                    "magstripe: neu.wav: encode schreibt einen Kartensatz (.DAT); andere Formate macht daraus "
                    "magstripe convert\n",
                    {"neu.wav"}},
        MistakeCase{"PlotToAPngName", "plot -o bild.png swipe.wav", 2,
                    "magstripe: bild.png: plot zeichnet SVG-Bilder, der Name muss auf .svg enden\n"
                    "Aufrufe und Optionen zeigt: magstripe plot --help\n",
                    {"bild.png", "swipe.svg"}},
        MistakeCase{"TrackOfARecording", "read --reader wav:swipe.wav --track 1", 2,
                    "magstripe: --track 1 gilt nur für Leser mit allen Spuren (msr:, kbd:, hid:, typed); wav:swipe.wav "
                    "liefert die eine Spur, die sein "
                    "Lesekopf gehört hat, gleich welche es ist\n"
                    "Aufrufe und Optionen zeigt: magstripe read --help\n", {}},
        MistakeCase{"MisspeltReaderOption", "read --reader wav:swipe.wav,chanel=2", 2,
                    "magstripe: Ungültiger Leser \"wav:swipe.wav,chanel=2\": unbekannte Option chanel (erlaubt: "
                    "channel, swipe)\nAufrufe und Optionen zeigt: magstripe read --help\n",
                    {}},
        MistakeCase{"EncodeWithoutText", "encode --track 2 ''", 2,
                    "magstripe: encode braucht den Text der Spur\nAufrufe und Optionen zeigt: magstripe encode --help\n",
                    {"CARD.DAT"}},
        MistakeCase{"WriteWithoutWhat", "write --reader msr:/dev/null", 2,
                    "magstripe: write braucht genau eins: DATEI, --text TEXT, --batch TABELLE oder --number\n"
                    "Aufrufe und Optionen zeigt: magstripe write --help\n", {}},
        MistakeCase{"SpeedWithADecimalComma", "convert card.dat slow.wav --speed 0,8", 0, "", {}},
        MistakeCase{"SpeedWithADecimalPoint", "convert card.dat slow.wav --speed 0.8", 0, "", {}},
        MistakeCase{"TimesWithADecimalComma", "plot swipe.wav --von 0,01 --bis 0,2", 0, "", {}},
        MistakeCase{"TimesInEnglish", "plot swipe.wav --from 0.01 --to 0.2 --force", 0, "", {}},
        MistakeCase{"TwoCommasAreNoNumber", "convert card.dat slow.wav --speed 0,8,1", 2,
                    "magstripe: ungültiger Wert bei --speed: muss eine positive Zahl sein\n"
                    "Aufrufe und Optionen zeigt: magstripe convert --help\n",
                    {"slow.wav"}}),
    [](const testing::TestParamInfo<MistakeCase>& p) { return std::string(p.param.name); });

}  // namespace
