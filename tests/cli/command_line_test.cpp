/*
 * Drives the command line without starting the analyzer. The reader tests go through Invoke, which
 * hands RunCommandLine its own streams and looks at the Invocation that comes back; the version,
 * help and usage tests go through RunCli and compare exit code, output and error text. Refused
 * calls share one table, UsageErrors, whose single test builds the complete error text around the
 * message of each row. The expected texts are German and are compared literally, so a change of
 * wording in the program has to be made here too.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_rig.h"

namespace {

using cli_testing::RunCli;

// Standard output is dropped, and `err` is overwritten rather than appended to, so one string can
// serve several calls in a test. A null `variable` is the case where no reader comes from outside
// the arguments.
cli::Invocation Invoke(const std::vector<std::string>& args, const char* variable, std::string& err) {
  std::istringstream in;
  std::ostringstream out, errors;
  cli::Invocation invocation = cli::RunCommandLine(args, variable, {in, out, errors});
  err = errors.str();
  return invocation;
}

TEST(CommandLine, WithoutArgumentsTheAnalyzerStartsWithTheAutomaticReader) {
  std::string err;
  const cli::Invocation i = Invoke({}, nullptr, err);
  // A false exitCode is what tells these tests that the command line was accepted and the analyzer
  // may go on; refusals carry 2 instead.
  EXPECT_FALSE(i.exitCode);
  EXPECT_EQ(i.reader.kind, readers::ReaderKind::Auto);
  EXPECT_EQ(err, "");
}

TEST(CommandLine, ReaderFromOptionOrVariableAndTheOptionWins) {
  std::string err;
  cli::Invocation i = Invoke({}, "msr:/dev/ttyUSB1,track=3", err);
  EXPECT_FALSE(i.exitCode);
  EXPECT_EQ(i.reader.kind, readers::ReaderKind::Msr);
  EXPECT_EQ(i.reader.path, "/dev/ttyUSB1");
  EXPECT_EQ(i.reader.track, 3);

  // The two sources differ in kind, path and option, so a mixture of both would show up in one of
  // the checks below.
  i = Invoke({"--reader", "wav:swipe.wav,channel=2"}, "msr:/dev/ttyUSB1", err);
  EXPECT_FALSE(i.exitCode);
  EXPECT_EQ(i.reader.kind, readers::ReaderKind::Wav);
  EXPECT_EQ(i.reader.path, "swipe.wav");
  EXPECT_EQ(i.reader.channel, 2);

  // This also covers the spelling with = inside one argument, next to the two-argument form above.
  i = Invoke({"--reader=sim"}, "usb:nothing", err);  // the refused variable does not matter then
  EXPECT_FALSE(i.exitCode);
  EXPECT_EQ(i.reader.kind, readers::ReaderKind::Sim);
}

TEST(CommandLine, BadReaderEndsWithCode2BeforeAnythingStarts) {
  std::string err;
  cli::Invocation i = Invoke({"--reader", "msr:/dev/ttyUSB0,track=5"}, nullptr, err);
  EXPECT_EQ(i.exitCode, 2);
  EXPECT_EQ(err, "magstripe: Ungültiger Leser \"msr:/dev/ttyUSB0,track=5\": track muss eine Zahl von 1 bis 3 sein\n");

  // A refused variable counts as much as a refused option when no option replaces it. Only the
  // start of the message is compared, leaving the reason that follows it free.
  i = Invoke({}, "floppy", err);
  EXPECT_EQ(i.exitCode, 2);
  EXPECT_NE(err.find("Ungültiger Leser \"floppy\""), std::string::npos) << err;
}

TEST(CommandLine, VersionAndHelp) {
  const cli_testing::CliRun version = RunCli({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("magstripe ") + MAGSTRIPE_VERSION + "\n");

  const cli_testing::CliRun help = RunCli({"--help"});
  EXPECT_EQ(help.code, 0);
  // Only fragments are looked for, so the layout and order of the help text can change without
  // touching this list.
  for (const char* part : {"Aufruf", "--reader LESER", "--version", "decode", "encode", "convert", "plot", "auto",
                           "sim", "wav:PFAD[,channel=N][,swipe=N]", "alsa:GERÄT", "msr:PFAD[,track=N]"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  const cli_testing::CliRun decodeHelp = RunCli({"decode", "--help"});
  EXPECT_EQ(decodeHelp.code, 0);
  for (const char* part : {"--json", "--bits", "--repair", "--show-pan", "maskiert: erste 6 und letzte 4 Ziffern",
                           "Ordner (nur Dateien mit Kartendaten, nach Inhalt erkannt; andere übersprungen)"}) {
    EXPECT_NE(decodeHelp.out.find(part), std::string::npos) << part;
  }
  const cli_testing::CliRun convertHelp = RunCli({"convert", "--help"});
  // Users must learn from the help that masking does not reach the converted files, hence the
  // check on this sentence.
  for (const char* part : {"--show-pan", ".dat, .txt und .wav enthalten die Spur immer ganz"}) {
    EXPECT_NE(convertHelp.out.find(part), std::string::npos) << part;
  }
}

// `message` is only the middle of the error text: the test puts the program's name before it and
// the pointer to `help` after it.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
  const char* help;  // the command whose --help the message points to
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// Empty on purpose; it only ties the parameter type to TEST_P.
class UsageErrors : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, EndWithCode2AndAGermanMessage) {
  const cli_testing::CliRun run = RunCli(GetParam().args);
  EXPECT_EQ(run.code, 2);
  // Nothing may reach standard output on a refused call, since a script could take it for a
  // result.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, std::string("magstripe: ") + GetParam().message + "\nAufrufe und Optionen zeigt: " +
                         GetParam().help + " --help\n");
}

// The rows also fix which complaint comes first: convert with no arguments at all asks for EIN,
// and only with EIN present for AUS. The row names become part of the test names, so they have to
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    testing::Values(
        UsageCase{"UnknownOption", {"--colour"}, "unbekannte Option --colour; magstripe kennt --help, --reader, --version",
                  "magstripe"},
        UsageCase{"UnknownDecodeOption", {"decode", "--fast", "a.dat"},
                  "unbekannte Option --fast; decode kennt --help, --json, --bits, --repair, --show-pan", "magstripe decode"},
        UsageCase{"UnknownSubcommandWord", {"decrypt"},
                  "unbekannter Unterbefehl decrypt; es gibt decode, merge, copy, erase, device, encode, convert, read, write, plot, diff", "magstripe"},
        UsageCase{"BitsOutOfRange", {"decode", "--bits", "3", "a.dat"},
                  "ungültiger Wert bei --bits: erlaubt sind auto und 4 bis 9", "magstripe decode"},
        UsageCase{"TrackOutOfRange", {"encode", "--track", "4", ";1?"},
                  "ungültiger Wert bei --track: muss eine ganze Zahl von 1 bis 3 sein", "magstripe encode"},
        UsageCase{"DecodeWithoutFiles", {"decode", "--json"}, "decode braucht DATEI", "magstripe decode"},
        UsageCase{"EncodeWithoutTrack", {"encode", ";1?"}, "encode braucht --track", "magstripe encode"},
        UsageCase{"EncodeWithoutText", {"encode", "--track", "2"}, "encode braucht TEXT", "magstripe encode"},
        UsageCase{"ConvertWithoutOutput", {"convert", "a.dat"}, "convert braucht AUS", "magstripe convert"},
        UsageCase{"ConvertWithoutAnything", {"convert"}, "convert braucht EIN", "magstripe convert"},
        UsageCase{"SpeedNotANumber", {"convert", "a.dat", "b.wav", "--speed", "fast"},
                  "ungültiger Wert bei --speed: muss eine positive Zahl sein", "magstripe convert"}),
    [](const testing::TestParamInfo<UsageCase>& p) { return std::string(p.param.name); });

}  // namespace
