#include "app/bindings.h"

#include "commands/bit_editor.h"
#include "commands/capture_intervals.h"
#include "commands/char_editors.h"
#include "commands/comment_editor.h"
#include "commands/density_dialog.h"
#include "commands/help.h"
#include "commands/port_dialog.h"
#include "commands/read_card.h"
#include "commands/record_file.h"
#include "commands/write_card.h"
#include "decode/sentinels.h"
#include "kit/keys.h"
#include "screen/palette.h"

namespace app {
namespace {

namespace key = kit::key;
using commands::Analyzer;

// Commands that need the code or are one line, in the shape of the table.
void ReadCard(Analyzer& a, uint8_t) { commands::ReadCard(a); }
void WriteCard(Analyzer& a, uint8_t) { commands::WriteCard(a); }
void CaptureIntervals(Analyzer& a, uint8_t) { commands::CaptureIntervals(a); }
void SelectBuffer(Analyzer& a, uint8_t code) { a.currentBuffer = static_cast<uint16_t>(code - '0'); }
void ClearRecord(Analyzer& a, uint8_t) { model::ClearRecord(a.current()); }
void FindSentinels(Analyzer& a, uint8_t) { decode::FindSentinels(a.current(), a.view, a.format); }
void ToggleDirection(Analyzer& a, uint8_t) { a.view.forwardDirection = !a.view.forwardDirection; }
void ToggleLogic(Analyzer& a, uint8_t) { a.view.positiveLogic = !a.view.positiveLogic; }
void ToggleBitOrder(Analyzer& a, uint8_t) { a.view.lsbFirst = !a.view.lsbFirst; }
void EditBits(Analyzer& a, uint8_t) { commands::EditBits(a); }
void EditChars(Analyzer& a, uint8_t) { commands::EditChars(a); }
void EditHex(Analyzer& a, uint8_t) { commands::EditHex(a); }
void EditComment(Analyzer& a, uint8_t) { commands::EditComment(a); }
void PortDialog(Analyzer& a, uint8_t) { commands::PortDialog(a); }
void DensityDialog(Analyzer& a, uint8_t) { commands::DensityDialog(a); }
void LoadRecord(Analyzer& a, uint8_t) { commands::LoadRecord(a); }
void SaveRecord(Analyzer& a, uint8_t) { commands::SaveRecord(a); }
void ShowHelp(Analyzer& a, uint8_t) { commands::ShowHelp(a); }
// Any other code: a window key when it is one, else nothing.
void MoveWindow(Analyzer& a, uint8_t code) { decode::ApplyWindowKey(a.current(), code); }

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

// The keys with a command of their own; the key bar shows the labelled ones
// in this order.
constexpr Binding kBindings[] = {
    {key::kF1, ShowHelp, kNo, kNo, HelpLabel},
    {'h', ShowHelp, kNo, kNo, nullptr},
    {key::kF2, WriteCard, kNo, kNo, WriteLabel},
    {'w', WriteCard, kNo, kNo, nullptr},
    {key::kF3, EditBits, kNo, kNo, EdBitLabel},
    {'b', EditBits, kNo, kNo, nullptr},
    {key::kF4, EditChars, kNo, kBoth, EdIsoLabel},
    {'i', EditChars, kNo, kBoth, nullptr},
    {key::kF5, EditHex, kNo, kBoth, EdHexLabel},
    {'x', EditHex, kNo, kBoth, nullptr},
    {key::kF6, ToggleDirection, kNo, kNo, DirectionLabel},
    {key::kF7, ToggleLogic, kNo, kNo, LogicLabel},
    {key::kF8, ToggleBitOrder, kNo, kNo, BitOrderLabel},
    {key::kF9, FindSentinels, kBoth, kNo, FindSeLabel},
    {key::kDel, FindSentinels, kBoth, kNo, nullptr},
    {key::kF10, ClearRecord, kNo, kBoth, FillLabel},
    {'f', ClearRecord, kNo, kBoth, nullptr},
    {key::kEnter, ReadCard, kBoth, kNo, nullptr},
    {'r', ReadCard, kBoth, kNo, nullptr},
    {'t', CaptureIntervals, kNo, kNo, nullptr},
    {'0', SelectBuffer, kNo, kBoth, nullptr},
    {'1', SelectBuffer, kNo, kBoth, nullptr},
    {'2', SelectBuffer, kNo, kBoth, nullptr},
    {'3', SelectBuffer, kNo, kBoth, nullptr},
    {'4', SelectBuffer, kNo, kBoth, nullptr},
    {'5', SelectBuffer, kNo, kBoth, nullptr},
    {'6', SelectBuffer, kNo, kBoth, nullptr},
    {'7', SelectBuffer, kNo, kBoth, nullptr},
    {'8', SelectBuffer, kNo, kBoth, nullptr},
    {'9', SelectBuffer, kNo, kBoth, nullptr},
    {'k', EditComment, kNo, Clear::kDataWindow, nullptr},
    {'p', PortDialog, kNo, kNo, nullptr},
    {'c', DensityDialog, kNo, Clear::kBitField, nullptr},
    {'l', LoadRecord, kBoth, kNo, nullptr},
    {'s', SaveRecord, kNo, kNo, nullptr},
    {key::kPgUp, MoveWindow, kNo, kBoth, nullptr},
};

// One binding per byte: a row of kBindings, else the window keys' command.
constexpr std::array<Binding, 256> IndexByCode() {
  std::array<Binding, 256> byCode{};
  for (int code = 0; code < 256; ++code) byCode[code] = {static_cast<uint8_t>(code), MoveWindow};
  for (const Binding& binding : kBindings) byCode[binding.code] = binding;
  return byCode;
}

constexpr std::array<Binding, 256> kByCode = IndexByCode();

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

}  // namespace app
