#include "core/dispatch.h"

#include "core/refresh.h"
#include "decode/char_decoding.h"
#include "decode/decoded_display.h"
#include "decode/format.h"
#include "decode/sentinels.h"
#include "edit/bit_editor.h"
#include "edit/char_editors.h"
#include "edit/comment_editor.h"
#include "hardware/capture_intervals.h"
#include "hardware/density_dialog.h"
#include "hardware/port_dialog.h"
#include "hardware/read_card.h"
#include "hardware/write_card.h"
#include "kit/keys.h"
#include "screen/help_screen.h"
#include "screen/main_screen.h"
#include "storage/record_file.h"

namespace core {
namespace {

namespace key = kit::key;

void SelectBuffer(Analyzer& a, int index) {
  a.currentBuffer = static_cast<uint16_t>(index);
  ClearBoth(a);
}

}  // namespace

void DispatchCommand(Analyzer& a) {
  const uint8_t code = a.dispatchKey;
  switch (code) {
    case key::kEnter:
    case 'r':
      ClearBoth(a);
      hardware::ReadCard(a);
      break;
    case key::kF2:
    case 'w':
      hardware::WriteCard(a);
      break;
    case 't':
      hardware::CaptureIntervals(a);
      break;
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
      SelectBuffer(a, code - '0');
      break;
    case key::kF10:
    case 'f':
      model::ClearRecord(a.current());
      ClearBoth(a);
      break;
    case key::kF9:
    case key::kDel:
      ClearBoth(a);
      decode::FindSentinels(a.current(), a.view, a.format);
      break;
    case key::kF6:
      a.view.forwardDirection = !a.view.forwardDirection;
      break;
    case key::kF7:
      a.view.positiveLogic = !a.view.positiveLogic;
      break;
    case key::kF8:
      a.view.lsbFirst = !a.view.lsbFirst;
      break;
    case key::kF3:
    case 'b':
      edit::EditBits(a);
      break;
    case key::kF4:
    case 'i':
      edit::EditChars(a);
      ClearBoth(a);
      break;
    case key::kF5:
    case 'x':
      edit::EditHex(a);
      ClearBoth(a);
      break;
    case 'k':
      edit::EditComment(a);
      ClearDataWindow(a);
      break;
    case 'p':
      hardware::PortDialog(a);
      break;
    case 'c':
      hardware::DensityDialog(a);
      ClearBitField(a);
      break;
    case 'l':
      ClearBoth(a);
      storage::LoadRecord(a);
      break;
    case 's':
      storage::SaveRecord(a);
      break;
    case key::kF1:
    case 'h':
      screen::ShowHelp(a);
      break;
    case key::kPgUp:
      decode::ApplyWindowKey(a.current(), code);
      ClearBoth(a);
      break;
    default:
      decode::ApplyWindowKey(a.current(), code);
      break;
  }
  RefreshAll(a);
}

void MouseDispatch(Analyzer& a) {
  kit::MouseReading reading = a.console.MouseState();
  while (reading.buttons == 1) reading = a.console.MouseState();
  const int row = reading.row;
  const int col = reading.col;
  if (row >= screen::kBitFieldFirstRow && row < screen::kBitFieldFirstRow + screen::kBitFieldRows) {
    decode::MoveWindowToCell(a.current(), (row - screen::kBitFieldFirstRow) * 80 + (col - 1));
    SelectFormat(a);
    a.console.MouseHide();
    screen::ShowBitField(a);
    a.decoded = decode::DecodeTrack(a.current(), a.view, a.format);
    decode::ShowDecoded(a);
    screen::ShowStatus(a);
    a.console.MouseShow();
  } else if (row == screen::kKeyBarRow) {
    a.dispatchKey = static_cast<uint8_t>((col - 1) / 8 + key::kF1);
    DispatchCommand(a);
  }
}

}  // namespace core
