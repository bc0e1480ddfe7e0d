#pragma once
// The session's plain state: everything a run keeps from one key to the next.
// What the screen shows of a record (format, bpi, decoded track) is not kept
// here; it is derived from the record and the view whenever it is needed.

#include <cstdint>

#include "model/buffer_bank.h"
#include "model/decode_memory.h"
#include "model/pick_list_state.h"
#include "model/record_file_name.h"
#include "model/settings.h"
#include "model/view_options.h"

namespace model {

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
