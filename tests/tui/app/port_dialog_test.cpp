/*
 * Works the port and timing dialogs behind the p key and checks both the session and the settings
 * file they leave. A test queues its keys, and Drive then runs passes until none are left, so the
 * script itself has to close every dialog it opens. The file is addressed by a relative name, so a
 * test with its own settings writes them after the rig is built and before StartUp reads them.
 */
#include "tui/commands/port_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tui/app/analyzer_main.h"
#include "tui/kit/keys.h"
#include "storage/settings_codec.h"
#include "storage/settings_file.h"
#include "support/analyzer_rig.h"

namespace {

namespace fs = std::filesystem;
namespace key = kit::key;
using testing_support::AnalyzerRig;

// A file that cannot be opened gives an empty vector, so a missing settings file shows up as a
// failed comparison.
std::vector<uint8_t> SettingsBytes() {
  std::ifstream in(storage::kSettingsFileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteSettings(const model::Settings& s) {
  auto bytes = storage::EncodeSettings(s);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before StartUp reads it.
  std::ofstream(storage::kSettingsFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every pass of the main loop until the script is used up.
void Drive(AnalyzerRig& rig) {
  while (!rig.terminal.ScriptEmpty()) app::MainLoopPass(rig.session, rig.io);
}

TEST(PortItemText, FourItems) {
  EXPECT_EQ(commands::PortItemText(1), "LPT 1    $378");
  EXPECT_EQ(commands::PortItemText(2), "LPT 2    $278");
  EXPECT_EQ(commands::PortItemText(3), "Hercules $3BC");
  EXPECT_EQ(commands::PortItemText(4), "Timing...");
  EXPECT_EQ(commands::InitialPortItem(0x378), 1);
  EXPECT_EQ(commands::InitialPortItem(0x278), 2);
  EXPECT_EQ(commands::InitialPortItem(0x3BC), 3);
  // An address outside the three listed ones falls back to item 1. This chooses the highlight; the
  // stored address changes when an item is accepted.
  EXPECT_EQ(commands::InitialPortItem(0x2BC), 1);
}

TEST(PortDialog, HerculesBecomesTheActivePairAndIsSaved) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  rig.terminal.Type("p");
  rig.terminal.Extended(key::kDown);
  rig.terminal.Extended(key::kDown);
  rig.terminal.Key(key::kEnter);
  Drive(rig);
  EXPECT_EQ(rig.session.ports.dataPort, 0x3BC);
  // The dialog offers data ports alone; the status port is set along with them, one address
  // higher.
  EXPECT_EQ(rig.session.ports.statusPort, 0x3BD);
  auto bytes = SettingsBytes();
  ASSERT_EQ(bytes.size(), 91u);
  // Ports are stored as 16-bit values with the low byte first: data at offset 6, status at offset
  // 8, so 0x3BC becomes BC 03.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 6, bytes.begin() + 10), (std::vector<uint8_t>{0xBC, 0x03, 0xBD, 0x03}));
}

TEST(PortDialog, EscStillRewritesTheFile) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  const auto saved = SettingsBytes();
  // The extra bytes mark the file. They are gone afterwards only if Esc led to a complete rewrite
  // and not to a skipped save.
  std::ofstream(storage::kSettingsFileName, std::ios::app) << "trailing bytes";
  rig.terminal.Type("p\x1b");
  Drive(rig);
  EXPECT_EQ(SettingsBytes(), saved);
  EXPECT_EQ(rig.session.ports.dataPort, 0x378);
}

TEST(PortDialog, AnUnknownPortOpensOnItemOneAndSurvivesEsc) {
  model::Settings odd;
  odd.dataPort = 0x2BC;
  odd.statusPort = 0x2BD;
  {
    AnalyzerRig rig;
    WriteSettings(odd);
    app::StartUp(rig.session, rig.io);
    rig.terminal.Type("p\x1b");
    Drive(rig);
    EXPECT_EQ(rig.session.ports.dataPort, 0x2BC);
    EXPECT_EQ(rig.session.ports.statusPort, 0x2BD);
    auto bytes = SettingsBytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 6, bytes.begin() + 10),
              (std::vector<uint8_t>{0xBC, 0x02, 0xBD, 0x02}));
  }
  {
    AnalyzerRig rig;
    WriteSettings(odd);
    app::StartUp(rig.session, rig.io);
    // The counterpart of the Esc case: Enter takes the highlighted item 1, so the unlisted address
    // is replaced by 0x378.
    rig.terminal.Type("p\r");  // the initial highlight, chosen at once
    Drive(rig);
    EXPECT_EQ(rig.session.ports.dataPort, 0x378);
  }
}

TEST(PortDialog, AFailedSaveIsReportedAndTheProgramGoesOn) {
  AnalyzerRig rig;
  // StartUp runs while the path is still usable, so the save that fails later is the one made by
  // the dialog.
  app::StartUp(rig.session, rig.io);
  // A directory where the file should be: the rename over it fails.
  fs::remove(storage::kSettingsFileName);
  fs::create_directories(fs::path(storage::kSettingsFileName) / "inside");
  rig.terminal.Type("p\x1bq");
  // Returns: nothing ended the program, the "q" answering the message ends it next.
  EXPECT_EQ(app::MainLoopPass(rig.session, rig.io), 'q');
  EXPECT_EQ(rig.screen.RowText(2).substr(1, 48), "VORNIK.INI nicht geschrieben: Zugriff verweigert");
}

TEST(TimingDialog, EscInEveryFieldChangesNothingAndShowsTheValues) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  const auto before = SettingsBytes();
  std::ofstream(storage::kSettingsFileName, std::ios::app) << "x";  // to see the rewrite
  rig.terminal.Type("p");
  rig.terminal.Extended(key::kEnd);
  // End jumps to item 4, the timing entry, and three fields follow, each typed into and then left
  // with Esc. The literals are split because hex digits directly after \x1b, such as the 7 or abc,
  // would be read as part of the escape.
  rig.terminal.Type("\r" "5\x1b" "7\x1b" "abc\x1b");
  Drive(rig);
  EXPECT_EQ(SettingsBytes(), before);
  EXPECT_EQ(rig.screen.RowText(2).substr(1, 49), "Timing-Faktor: 20    Korrektur: -10   Kommentar: ");
  EXPECT_EQ(rig.screen.RowText(2).substr(50, 8), "Default ");
  EXPECT_EQ(rig.Attr(17, 2), 0x1F);
  EXPECT_EQ(rig.Attr(34, 2), 0x1F);
  EXPECT_EQ(rig.Attr(51, 2), 0x3F);  // the comment field stays as the editor left it
}

TEST(TimingDialog, EditsFactorCorrectionAndComment) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  rig.terminal.Type("p");
  rig.terminal.Extended(key::kEnd);
  // A refused value beeps and keeps the editor in the same field, so the Esc that follows belongs
  // to the factor, which stays 20.
  rig.terminal.Type("\r" "-5\r" "\x1b" "-99\r" "x\r");  // -5 refused, then left; -99 taken; x replaces "Default"
  Drive(rig);
  const model::Settings& s = rig.session.settings;
  EXPECT_EQ(s.timingFactor, 20);
  EXPECT_EQ(s.timingCorrection, -99);
  // Typed letters are stored in upper case. An offered text accepted unchanged keeps its case, as
  // the second half of this test shows.
  EXPECT_EQ(s.settingsComment, "X");
  EXPECT_EQ(rig.terminal.beeps, 1);
  auto bytes = SettingsBytes();
  // As a 16-bit two's complement number -99 is 0xFF9D, stored low byte first.
  EXPECT_EQ(bytes[2], 0x9D);  // -99
  EXPECT_EQ(bytes[3], 0xFF);
  // The comment is stored as a length byte at offset 10 followed by its characters.
  EXPECT_EQ(bytes[10], 1);
  EXPECT_EQ(bytes[11], 'X');
  EXPECT_EQ(rig.screen.RowText(2).substr(33, 6), "-99   ");

  AnalyzerRig keep;  // "Default" accepted as offered stays "Default"
  app::StartUp(keep.session, keep.io);
  keep.terminal.Type("p");
  keep.terminal.Extended(key::kEnd);
  keep.terminal.Type("\r" "42\r" "\r" "\r");
  Drive(keep);
  EXPECT_EQ(keep.session.settings.timingFactor, 42);
  EXPECT_EQ(keep.session.settings.timingCorrection, -10);
  EXPECT_EQ(keep.session.settings.settingsComment, "Default");
}

}  // namespace
