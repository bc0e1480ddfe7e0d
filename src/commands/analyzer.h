#pragma once
// Every run-wide record of the analyzer in one place, and the platform
// services it works through. Commands are free functions taking an Analyzer.

#include <cstdint>
#include <string>

#include "model/buffer_bank.h"
#include "model/decode_format.h"
#include "port/parallel_port.h"
#include "slot/card_handover.h"
#include "kit/console.h"
#include "kit/pick_list.h"
#include "kit/text_screen.h"
#include "model/settings.h"
#include "model/view_options.h"

namespace commands {

struct Analyzer {
  Analyzer(kit::Console& theConsole, port::ParallelPort& thePort,
           slot::CardHandover& theHandover = slot::NoHandover())
      : console(theConsole), screen(theConsole.screen()), port(thePort), handover(theHandover) {}

  kit::Console& console;
  kit::TextScreen& screen;
  port::ParallelPort& port;
  slot::CardHandover& handover;  // cards to and from a reader behind the port

  model::BufferBank bank{};
  uint16_t currentBuffer = 0;
  model::ViewOptions view;
  model::DecodeFormat format;
  int16_t bpi = 0;
  model::DecodedTrack decoded;

  model::Settings settings;
  uint16_t activeDataPort = model::portTable[0].dataPort;
  uint16_t activeStatusPort = model::portTable[0].statusPort;

  uint8_t lastCode = 0;  // the status line's last key code; set by the dispatcher
  std::string recordFileName = "CARD.DAT";
  std::string recordFilePath = "CARD.DAT";  // the file recordFileName stands for, as named on disk
  kit::PickListState pick;  // pickSearchMode and pickExitCommand of every list

  model::CardRecord& current() { return bank[currentBuffer]; }
  const model::CardRecord& current() const { return bank[currentBuffer]; }
};

}  // namespace commands
