/*
 * Scripts keystrokes through the main loop and checks the help screen: its text and colours cell
 * by cell, and what the key that closes it does next. The tests queue keys first and then run
 * passes; a pass that needs more keys than are queued throws ScriptExhausted, which is used here
 * to stop while the help is still displayed. An extended key arrives as two codes, a 0 and then
 * its scan code, so it can close the help with the first and act in the next pass with the second.
 */
#include "tui/screen/help_screen.h"

#include <gtest/gtest.h>

#include "tui/app/analyzer_main.h"
#include "tui/kit/cp437.h"
#include "tui/kit/keys.h"
#include "support/analyzer_rig.h"

namespace {

namespace key = kit::key;
using testing_support::AnalyzerRig;
using testing_support::ScriptExhausted;

// In screen order: entry i belongs on row 5 + i, so the table covers rows 5 to 23. The text is
// UTF-8 and is converted to CP437 before comparing, because an umlaut takes two bytes here but one
// cell on screen.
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
  app::StartUp(rig.session, rig.io);
  rig.terminal.Type("h");
  EXPECT_THROW(app::MainLoopPass(rig.session, rig.io), ScriptExhausted);  // waiting with the help on screen
  const kit::TextScreen& s = rig.screen;

  // At takes the column first, then the row, both from 1. These two double-line corners show that
  // the frame covers rows 4 to 25 at full width.
  EXPECT_EQ(s.At(1, 4).ch, 0xC9);
  EXPECT_EQ(s.At(80, 25).ch, 0xBC);
  EXPECT_EQ(s.RowText(4).substr(37, 5), "Hilfe");
  EXPECT_EQ(rig.UniformAttr(4, 1, 80), 29);
  for (int i = 0; i < 19; ++i) {
    const int row = 5 + i;
    const std::string line = kit::Cp437FromUtf8(kLines[i]);
    SCOPED_TRACE(kLines[i]);
    EXPECT_EQ(s.RowText(row).substr(1, 2), "  ");
    // Comparing the padding too catches remains of the main screen behind a short line. The
    // subtraction is unsigned, so an entry of more than 76 CP437 characters would wrap to a huge
    // count.
    EXPECT_EQ(s.RowText(row).substr(3, 76), line + std::string(76 - line.size(), ' '));
    EXPECT_EQ(rig.UniformAttr(row, 2, 79), 31);
  }
  // Row 12 is entry 7, the F6 line; its text starts in column 4 and the Ä is 11 characters in,
  // hence column 15.
  EXPECT_EQ(s.At(15, 12).ch, 0x8E);  // Ä of "Ändere" as CP437
  const std::string credit = s.RowText(24).substr(3);
  EXPECT_EQ(credit.rfind(std::string("Magstripe Analyzer ") + MAGSTRIPE_VERSION + "  -  Port: ", 0), 0u);
  EXPECT_NE(credit.find("Testport"), std::string::npos);  // what answers at the active port
  EXPECT_EQ(s.At(4, 24).attr, 30);
  EXPECT_EQ(s.At(2, 24).attr, 31);
  // Rows 1 to 3 untouched: the main prompt stays readable.
  const std::string mainPrompt = "< > ^ v Home End Del PgUp PgDwn F1...F10 0...9 Enter r/w b/i/x/k c f s/l p q";
  EXPECT_EQ(s.RowText(2).substr(1, mainPrompt.size() + 1), mainPrompt + " ");
  EXPECT_EQ(s.RowText(3).substr(1, 78), std::string(78, '\xCD'));
}

// The key that closes the help also counts as the result of that pass, so a single q both leaves
// the help and ends Run.
TEST(ShowHelp, QClosingItEndsTheProgram) {
  AnalyzerRig rig;
  rig.terminal.Type("hq");
  EXPECT_EQ(rig.Run(), 0);
}

TEST(ShowHelp, AnExtendedKeyLeavesItsCodeForTheNextPass) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  // Start values other than 0 make the effect of Home visible: the start must still be 20 after
  // the pass that closes the help, and 0 after the next.
  rig.session.current().decodeStart = 20;
  rig.session.current().decodeEnd = 30;
  rig.terminal.Type("h");
  rig.terminal.Extended(key::kHome);
  EXPECT_EQ(app::MainLoopPass(rig.session, rig.io), 0);  // the help, closed by the 0 of Home
  EXPECT_EQ(rig.session.current().decodeStart, 20);
  app::MainLoopPass(rig.session, rig.io);  // Home itself
  EXPECT_EQ(rig.session.lastCode, key::kHome);
  EXPECT_EQ(rig.session.current().decodeStart, 0);
  EXPECT_EQ(rig.screen.RowText(4).substr(0, 10), "0----5----");  // ruler back
  EXPECT_EQ(rig.screen.RowText(5).substr(0, 5), "00000");     // bit field back

  AnalyzerRig again;  // F1 closing the help opens it again
  app::StartUp(again.session, again.io);
  again.terminal.Extended(key::kF1);
  again.terminal.Extended(key::kF1);
  // The two F1 keys queue 0, code, 0, code. Pass one takes the first 0, pass two opens the help
  // and closes it with the second 0, and pass three opens it again with the last code.
  app::MainLoopPass(again.session, again.io);  // the 0 of the first F1: nothing
  app::MainLoopPass(again.session, again.io);  // F1: help, closed by the 0 of the second F1
  EXPECT_THROW(app::MainLoopPass(again.session, again.io), ScriptExhausted);  // F1 again: help waiting
  EXPECT_EQ(again.screen.RowText(4).substr(37, 5), "Hilfe");
}

// The credit line starts in column 4, so 75 characters end in column 78, one cell before the inner
// edge of the frame. The overlong port text is what gets cut; the program name and version stay
// whole.
TEST(HelpCreditLine, FitsTheTextWindowWithoutScrolling) {
  const std::string line = screen::HelpCreditLine(std::string(120, 'p'));
  EXPECT_EQ(line.size(), 75u);
  const std::string start = std::string("Magstripe Analyzer ") + MAGSTRIPE_VERSION + "  -  Port: ";
  EXPECT_EQ(line.substr(0, start.size()), start);
}

}  // namespace
