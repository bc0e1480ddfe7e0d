#pragma once
// The session's plain state: everything a run keeps from one key to the next.
// What the screen shows of a record (format, bpi, decoded track) is not kept
// here; it is derived from the record and the view whenever it is needed.

#include <cstdint>
#include <string>

#include "model/buffer_bank.h"
#include "model/decode_format.h"
#include "model/pick_list_state.h"
#include "model/settings.h"
#include "model/view_options.h"

namespace model {

// The port pair the hardware commands use; the port dialog changes it.
struct ActivePorts {
  uint16_t dataPort = portTable[0].dataPort;
  uint16_t statusPort = portTable[0].statusPort;
};

// The record file name that load and save share: the text shown (CP437) and
// the file it stands for, as named on disk.
struct RecordFileName {
  std::string text = "CARD.DAT";
  std::string path = "CARD.DAT";
};

// The little the redraw carries from one command to the next. A record whose
// bitsPerChar is not 4..9 (only a loaded file has one) decodes with the format
// of the last record redrawn with a valid value; and until the first command
// is redrawn nothing counts as decoded.
struct DecodeMemory {
  DecodeFormat lastFormat;
  bool decodedOnce = false;
};

struct Session {
  BufferBank bank{};
  uint16_t currentBuffer = 0;
  ViewOptions view;
  Settings settings;
  ActivePorts ports;
  uint8_t lastCode = 0;  // the status line's last key code
  RecordFileName recordFile;
  PickListState pick;
  DecodeMemory decodeMemory;

  CardRecord& current() { return bank[currentBuffer]; }
  const CardRecord& current() const { return bank[currentBuffer]; }
};

}  // namespace model
