/*
 * Draws the framed key summary with a credit line below it. The key lines are kept as UTF-8 and
 * converted to CP437 when written.
 */
#include "screen/help_screen.h"

#include "kit/cp437.h"
#include "screen/main_screen.h"

namespace screen {
namespace {

// One less than the text window's 76 columns: a character in its last
// column would scroll the window.
constexpr size_t kCreditRoom = 75;

// The text window has 20 rows: these 19 lines and the credit line fill it, so another entry needs
// a taller window.
constexpr const char* kHelpLines[] = {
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

}  // namespace

// The fixed part takes 33 characters, leaving 42 for the port description. That must already be
// CP437: it is not converted, and the cut counts bytes.
std::string HelpCreditLine(std::string_view portDescription) {
  std::string line = std::string(kProgramName) + " " + kProgramVersion + "  -  Port: " + std::string(portDescription);
  if (line.size() > kCreditRoom) line.resize(kCreditRoom);
  return line;
}

void ShowHelp(kit::TextScreen& s, std::string_view portDescription) {
  s.DrawFrame(1, 4, 80, 25, kFrameAttr, kFrameAttr, "Hilfe");
  s.textAttr = kWhiteOnBlue;
  s.SetWindow(2, 5, 79, 24);
  // Clears the full inside of the frame before the window is narrowed; afterwards columns 2 and 3
  // would keep their old content.
  s.ClearWindow();
  s.SetWindow(4, 5, 79, 24);
  for (const char* line : kHelpLines) s.WriteLine(kit::Cp437FromUtf8(line));
  s.textAttr = kCredit;
  // WriteText rather than WriteLine, as a line break on the last row would scroll the window.
  s.WriteText(HelpCreditLine(portDescription));
}

}  // namespace screen
