#include "tui/app/bindings.h"

#include <algorithm>
#include <vector>

#include "tui/app/refresh.h"
#include "tui/commands/bit_editor.h"
#include "tui/commands/capture_intervals.h"
#include "tui/commands/char_editors.h"
#include "tui/commands/comment_editor.h"
#include "tui/commands/density_dialog.h"
#include "tui/commands/help.h"
#include "tui/commands/port_dialog.h"
#include "tui/commands/read_card.h"
#include "tui/commands/record_file.h"
#include "tui/commands/write_card.h"
#include "decode/sentinels.h"
#include "tui/kit/keys.h"
#include "tui/screen/palette.h"

namespace app {
namespace {

namespace key = kit::key;
using commands::ClosingKey;
using commands::Io;
using model::Session;

// Each command in the shape of the table, handed what it uses.
ClosingKey ReadCard(Session& s, const Io& io, uint8_t) {
  return commands::ReadCard(io, s.ports, s.view, DecodingOf(s).format, s.current());
}
ClosingKey WriteCard(Session& s, const Io& io, uint8_t) {
  return commands::WriteCard(io, s.ports, s.settings, DecodingOf(s).bpi, s.current());
}
ClosingKey CaptureIntervals(Session& s, const Io& io, uint8_t) {
  return commands::CaptureIntervals(io, s.ports, s.current());
}
ClosingKey SelectBuffer(Session& s, const Io&, uint8_t code) {
  s.currentBuffer = static_cast<uint16_t>(code - '0');
  return {};
}
ClosingKey ClearRecord(Session& s, const Io&, uint8_t) {
  model::ClearRecord(s.current());
  return {};
}
ClosingKey FindSentinels(Session& s, const Io&, uint8_t) {
  decode::FindSentinels(s.current(), s.view, DecodingOf(s).format);
  return {};
}
ClosingKey ToggleDirection(Session& s, const Io&, uint8_t) {
  s.view.forwardDirection = !s.view.forwardDirection;
  return {};
}
ClosingKey ToggleLogic(Session& s, const Io&, uint8_t) {
  s.view.positiveLogic = !s.view.positiveLogic;
  return {};
}
ClosingKey ToggleBitOrder(Session& s, const Io&, uint8_t) {
  s.view.lsbFirst = !s.view.lsbFirst;
  return {};
}
ClosingKey EditBits(Session& s, const Io& io, uint8_t) { return commands::EditBits(io, s.current()); }
ClosingKey EditChars(Session& s, const Io& io, uint8_t) {
  commands::EditChars(io, s.view, DecodingOf(s), s.current());
  return {};
}
ClosingKey EditHex(Session& s, const Io& io, uint8_t) {
  commands::EditHex(io, s.view, DecodingOf(s), s.current());
  return {};
}
ClosingKey EditComment(Session& s, const Io& io, uint8_t) {
  commands::EditComment(io, s.current());
  return {};
}
ClosingKey PortDialog(Session& s, const Io& io, uint8_t) {
  return commands::PortDialog(io, s.pick, s.ports, s.settings);
}
ClosingKey DensityDialog(Session& s, const Io& io, uint8_t) {
  commands::DensityDialog(io, s.pick, DecodingOf(s).bpi, s.current());
  return {};
}
ClosingKey LoadRecord(Session& s, const Io& io, uint8_t) {
  return commands::LoadRecord(io, s.pick, s.recordFile, s.current());
}
ClosingKey SaveRecord(Session& s, const Io& io, uint8_t) { return commands::SaveRecord(io, s.recordFile, s.current()); }
ClosingKey ShowHelp(Session& s, const Io& io, uint8_t) { return commands::ShowHelp(io, s.ports, HelpLines()); }
ClosingKey MoveWindow(Session& s, const Io&, uint8_t code) {
  decode::ApplyWindowKey(s.current(), code);
  return {};
}
// Any other key, and the quit key: nothing but the redraw.
ClosingKey Nothing(Session&, const Io&, uint8_t) { return {}; }

using screen::KeyBarSlot;

KeyBarSlot Plain(const char* text) { return {text, screen::kKeyBarLabel}; }
KeyBarSlot HelpLabel(const model::ViewOptions&) { return Plain("Help  "); }
KeyBarSlot WriteLabel(const model::ViewOptions&) { return Plain("Write "); }
KeyBarSlot EdBitLabel(const model::ViewOptions&) { return Plain("EdBit "); }
KeyBarSlot EdIsoLabel(const model::ViewOptions&) { return Plain("EdISO "); }
KeyBarSlot EdHexLabel(const model::ViewOptions&) { return Plain("EdHex "); }
KeyBarSlot DirectionLabel(const model::ViewOptions& v) { return Plain(v.forwardDirection ? "-->-->" : "<--<--"); }
KeyBarSlot LogicLabel(const model::ViewOptions& v) {
  return v.positiveLogic ? KeyBarSlot{"PosLog", screen::kPositiveLogicLabel}
                         : KeyBarSlot{"NegLog", screen::kNegativeLogicLabel};
}
KeyBarSlot BitOrderLabel(const model::ViewOptions& v) { return Plain(v.lsbFirst ? "LSBiso" : "MSBrev"); }
KeyBarSlot FindSeLabel(const model::ViewOptions&) { return Plain("FindSE"); }
KeyBarSlot FillLabel(const model::ViewOptions&) { return Plain("Fill0"); }

constexpr Clear kNo = Clear::kNothing;
constexpr Clear kBoth = Clear::kBoth;
constexpr Clear kBits = Clear::kBitField;
constexpr Clear kData = Clear::kDataWindow;

// The keys with a command of their own. The key bar shows the labelled ones
// and the help screen the help texts, each in this order.
constexpr Binding kBindings[] = {
    {key::kF1, ShowHelp, kNo, kNo, HelpLabel, {}, {10, "F1...F10"}},
    {'h', ShowHelp, kNo, kNo},
    {key::kEnter, ReadCard, kBoth, kNo, nullptr, {"ENTER, r", "Lese Karte"}, {12, "Enter"}},
    {'r', ReadCard, kBoth, kNo, nullptr, {}, {13, "r"}},
    {key::kF2, WriteCard, kNo, kNo, WriteLabel, {"F2     w", "Schreibe Karte (manueller Durchzug)"}},
    {'w', WriteCard, kNo, kNo, nullptr, {}, {14, "/w"}},
    {key::kF3, EditBits, kNo, kNo, EdBitLabel, {"F3     b", "Editiere Bits"}},
    {'b', EditBits, kNo, kNo, nullptr, {}, {15, "b"}},
    {key::kF4, EditChars, kNo, kBoth, EdIsoLabel, {"F4     i", "Editiere ISO/ASCII-Daten"}},
    {'i', EditChars, kNo, kBoth, nullptr, {}, {16, "/i"}},
    {key::kF5, EditHex, kNo, kBoth, EdHexLabel, {"F5     x", "Editiere Hexadezimal-Daten"}},
    {'x', EditHex, kNo, kBoth, nullptr, {}, {17, "/x"}},
    {'k', EditComment, kNo, kData, nullptr, {"       k", "Editiere Kommentar"}, {18, "/k"}},
    {'c', DensityDialog, kNo, kBits, nullptr, {"       c", "Verändere Bitdichte BPI bzw. Anzahl Bits"}, {19, "c"}},
    {key::kF6, ToggleDirection, kNo, kNo, DirectionLabel, {"F6", "Ändere Richtung der dekodierten Zeichen"}},
    {key::kF7, ToggleLogic, kNo, kNo, LogicLabel, {"F7", "Ändere positive/negative Logik"}},
    {key::kF8, ToggleBitOrder, kNo, kNo, BitOrderLabel, {"F8", "Ändere Bit-Ausrichtung im Zeichen"}},
    {key::kF9, FindSentinels, kBoth, kNo, FindSeLabel, {"F9, DEL", "Finde Start/Ende-Zeichen für Dekodierung"}},
    {key::kDel, FindSentinels, kBoth, kNo, nullptr, {}, {7, "Del"}},
    {key::kF10, ClearRecord, kNo, kBoth, FillLabel, {"F10,   f", "Fülle alle Bits mit Nullen (Lösche Datensatz)"}},
    {'f', ClearRecord, kNo, kBoth, nullptr, {}, {20, "f"}},
    {key::kHome, MoveWindow, kNo, kNo, nullptr, {"HOME/END", "Setze Dekodierlänge auf Anfang/Ende"}, {5, "Home"}},
    {key::kEnd, MoveWindow, kNo, kNo, nullptr, {}, {6, "End"}},
    {key::kPgUp, MoveWindow, kNo, kBoth, nullptr, {"PgUp/Dwn", "Erhöhe/verringere Bits pro Zeichen für Dekodierung"},
     {8, "PgUp"}},
    {key::kPgDn, MoveWindow, kNo, kNo, nullptr, {}, {9, "PgDwn"}},
    {key::kLeft, MoveWindow, kNo, kNo, nullptr, {"Pfeile", "Verschiebe Dekodier-Startposition und -Ende"}, {1, "<"}},
    {key::kRight, MoveWindow, kNo, kNo, nullptr, {}, {2, ">"}},
    {key::kUp, MoveWindow, kNo, kNo, nullptr, {}, {3, "^"}},
    {key::kDown, MoveWindow, kNo, kNo, nullptr, {}, {4, "v"}},
    {'0', SelectBuffer, kNo, kBoth, nullptr, {"0...9", "Wähle Datensatz-Zwischenspeicher 0 bis 9"}, {11, "0...9"}},
    {'1', SelectBuffer, kNo, kBoth},
    {'2', SelectBuffer, kNo, kBoth},
    {'3', SelectBuffer, kNo, kBoth},
    {'4', SelectBuffer, kNo, kBoth},
    {'5', SelectBuffer, kNo, kBoth},
    {'6', SelectBuffer, kNo, kBoth},
    {'7', SelectBuffer, kNo, kBoth},
    {'8', SelectBuffer, kNo, kBoth},
    {'9', SelectBuffer, kNo, kBoth},
    {'s', SaveRecord, kNo, kNo, nullptr, {"      s/l", "Speichere/Lese Karten-Datensatz auf/von Disk"}, {21, "s"}},
    {'l', LoadRecord, kBoth, kNo, nullptr, {}, {22, "/l"}},
    {'p', PortDialog, kNo, kNo, nullptr, {"       p", "Port-Adresse, Timing"}, {23, "p"}},
    {kQuitKey, Nothing, kNo, kNo, nullptr, {"       q", "Beenden"}, {24, "q"}},
    {'t', CaptureIntervals, kNo, kNo},
};

// One binding per byte: a row of kBindings, else nothing but the redraw.
constexpr std::array<Binding, 256> IndexByCode() {
  std::array<Binding, 256> byCode{};
  for (int code = 0; code < 256; ++code) byCode[code] = {static_cast<uint8_t>(code), Nothing};
  for (const Binding& binding : kBindings) byCode[binding.code] = binding;
  return byCode;
}

constexpr std::array<Binding, 256> kByCode = IndexByCode();

// The help's key column: the text behind it starts in the 12th.
constexpr size_t kHelpKeysWidth = 11;

std::vector<std::string> BuildHelpLines() {
  std::vector<std::string> lines;
  for (const Binding& binding : kBindings) {
    if (binding.help.keys == nullptr) continue;
    std::string line = binding.help.keys;
    line.resize(std::max(line.size(), kHelpKeysWidth), ' ');
    lines.push_back(line + binding.help.does);
  }
  return lines;
}

std::string BuildMainPrompt() {
  std::vector<const Binding*> named;
  for (const Binding& binding : kBindings)
    if (binding.prompt.place > 0) named.push_back(&binding);
  std::ranges::sort(named, {}, [](const Binding* binding) { return binding->prompt.place; });
  std::string prompt;
  for (const Binding* binding : named) {
    const std::string_view name = binding->prompt.name;
    if (!prompt.empty() && !name.starts_with('/')) prompt += ' ';
    prompt += name;
  }
  return prompt;
}

}  // namespace

// Dispatch goes by the one byte a key leaves, a function key's scan code or a
// character's own code, so a character equal to a scan code acts as that key.
const Binding& BindingFor(uint8_t code) { return kByCode[code]; }

screen::KeyBarSlots KeyBarFor(const model::ViewOptions& view) {
  screen::KeyBarSlots slots{};
  size_t slot = 0;
  for (const Binding& binding : kBindings)
    if (binding.label != nullptr && slot < slots.size()) slots[slot++] = binding.label(view);
  return slots;
}

uint8_t KeyBarCodeAt(int col) {
  const int wanted = (col - 1) / screen::kKeyBarSlotWidth;
  int slot = 0;
  for (const Binding& binding : kBindings)
    if (binding.label != nullptr && slot++ == wanted) return binding.code;
  return 0;
}

std::span<const std::string> HelpLines() {
  static const std::vector<std::string> lines = BuildHelpLines();
  return lines;
}

const std::string& MainPrompt() {
  static const std::string prompt = BuildMainPrompt();
  return prompt;
}

}  // namespace app
