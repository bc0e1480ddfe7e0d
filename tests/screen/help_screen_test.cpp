/*
 * Drives the help screen through the program's main loop with typed keys and reads the result from
 * the screen buffer. The help waits for a key and hands that key on, so the tests follow it across
 * loop passes: a plain key both closes the help and acts as a command, while an extended key
 * arrives as a 0 and then a code, which spreads over two passes. When the typed keys run out, the
 * rig throws, and that is how a test catches the help while it is still waiting.
 */
#include "screen/help_screen.h"

#include <gtest/gtest.h>

#include "app/analyzer_main.h"
#include "kit/cp437.h"
#include "kit/keys.h"
#include "support/analyzer_rig.h"

namespace {

namespace key = kit::key;
using testing_support::AnalyzerRig;
using testing_support::ScriptExhausted;

const char* const kLines[] = {
    "ENTER, r   Lese Karte",
    "F2     w   Schreibe Karte (manueller Durchzug)",
    "F3     b   Editiere Bits",
    "F4     i   Editiere ISO/ASCII-Daten",
    "F5     x   Editiere Hexadezimal-Daten",
    "       k   Editiere Kommentar",
    "       c   Verändere Bitdichte BPI bzw. Anzahl Bits",
    "F6         Ändere Richtung der dekodierten Zeichen",
    "F7         Ändere positive/negative Logik",
    "F8         Ändere Bit-Ausrichtung im Zeichen",
    "F9, DEL    Finde Start/Ende-Zeichen für Dekodierung",
    "F10,   f   Fülle alle Bits mit Nullen (Lösche Datensatz)",
    "HOME/END   Setze Dekodierlänge auf Anfang/Ende",
    "PgUp/Dwn   Erhöhe/verringere Bits pro Zeichen für Dekodierung",
    "Pfeile     Verschiebe Dekodier-Startposition und -Ende",
    "0...9      Wähle Datensatz-Zwischenspeicher 0 bis 9",
    "      s/l  Speichere/Lese Karten-Datensatz auf/von Disk",
    "       p   Port-Adresse, Timing",
    "       q   Beenden",
};

TEST(ShowHelp, TheFramedKeySummaryWithTheCreditLine) {
  AnalyzerRig rig;
  app::StartUp(rig.analyzer);
  rig.terminal.Type("h");
  EXPECT_THROW(app::MainLoopPass(rig.analyzer), ScriptExhausted);  // waiting with the help on screen
  const kit::TextScreen& s = rig.screen;

  EXPECT_EQ(s.At(1, 4).ch, 0xC9);
  EXPECT_EQ(s.At(80, 25).ch, 0xBC);
  EXPECT_EQ(s.RowText(4).substr(37, 5), "Hilfe");
  EXPECT_EQ(rig.UniformAttr(4, 1, 80), 29);
  for (int i = 0; i < 19; ++i) {
    const int row = 5 + i;
    // Converted before its length is taken: in CP437 an umlaut is one byte, in UTF-8 two, and the
    // padding to 76 columns below counts bytes.
    const std::string line = kit::Cp437FromUtf8(kLines[i]);
    SCOPED_TRACE(kLines[i]);
    EXPECT_EQ(s.RowText(row).substr(1, 2), "  ");
    EXPECT_EQ(s.RowText(row).substr(3, 76), line + std::string(76 - line.size(), ' '));
    EXPECT_EQ(rig.UniformAttr(row, 2, 79), 31);
  }
  // Row 12 is 5 + 7, the F6 line; its text starts in column 4 and the letter is at index 11, hence
  // column 15.
  EXPECT_EQ(s.At(15, 12).ch, 0x8E);  // Ä of "Ändere" as CP437
  const std::string credit = s.RowText(24).substr(3);
  EXPECT_EQ(credit.rfind("Magstripe Analyzer 1.0", 0), 0u);
  EXPECT_NE(credit.find("Testport"), std::string::npos);  // what answers at the active port
  EXPECT_EQ(s.At(4, 24).attr, 30);
  EXPECT_EQ(s.At(2, 24).attr, 31);
  // Rows 1 to 3 untouched: the main prompt stays readable.
  EXPECT_EQ(s.RowText(2).substr(1, std::string(app::kMainPrompt).size()), app::kMainPrompt);
  EXPECT_EQ(s.RowText(3).substr(1, 78), std::string(78, '\xCD'));
}

TEST(ShowHelp, QClosingItEndsTheProgram) {
  AnalyzerRig rig;
  rig.terminal.Type("hq");
  EXPECT_EQ(rig.Run(), 0);
}

TEST(ShowHelp, AnExtendedKeyLeavesItsCodeForTheNextPass) {
  AnalyzerRig rig;
  app::StartUp(rig.analyzer);
  // Non-zero positions, so that the first pass leaving them alone and Home moving the start to 0
  // can be told apart.
  rig.analyzer.current().decodeStart = 20;
  rig.analyzer.current().decodeEnd = 30;
  rig.terminal.Type("h");
  rig.terminal.Extended(key::kHome);
  app::MainLoopPass(rig.analyzer);  // the help, closed by the 0 of Home
  EXPECT_EQ(rig.analyzer.lastKey, 0);
  EXPECT_EQ(rig.analyzer.current().decodeStart, 20);
  app::MainLoopPass(rig.analyzer);  // Home itself
  EXPECT_EQ(rig.analyzer.dispatchKey, key::kHome);
  EXPECT_EQ(rig.analyzer.current().decodeStart, 0);
  EXPECT_EQ(rig.screen.RowText(4).substr(0, 10), "0----5----");  // ruler back
  EXPECT_EQ(rig.screen.RowText(5).substr(0, 5), "00000");     // bit field back

  AnalyzerRig again;  // F1 closing the help opens it again
  app::StartUp(again.analyzer);
  again.terminal.Extended(key::kF1);
  again.terminal.Extended(key::kF1);
  app::MainLoopPass(again.analyzer);  // the 0 of the first F1: nothing
  app::MainLoopPass(again.analyzer);  // F1: help, closed by the 0 of the second F1
  EXPECT_THROW(app::MainLoopPass(again.analyzer), ScriptExhausted);  // F1 again: help waiting
  EXPECT_EQ(again.screen.RowText(4).substr(37, 5), "Hilfe");
}

TEST(HelpCreditLine, FitsTheTextWindowWithoutScrolling) {
  const std::string line = screen::HelpCreditLine(std::string(120, 'p'));
  // The fixed beginning takes 33 of the 75 columns, leaving 42 for a port text that is 120
  // characters long here.
  EXPECT_EQ(line.size(), 75u);
  EXPECT_EQ(line.substr(0, 33), "Magstripe Analyzer 1.0  -  Port: ");
}

}  // namespace
