#pragma once
// Every run-wide record of the analyzer in one place, and the platform
// services it works through. Commands are free functions taking an Analyzer.

#include <cstdint>
#include <string>

#include "core/card_record.h"
#include "decode/decode_types.h"
#include "hardware/parallel_port.h"
#include "kit/console.h"
#include "kit/pick_list.h"
#include "kit/text_screen.h"
#include "storage/settings.h"

namespace core {

struct Analyzer {
  Analyzer(kit::Console& theConsole, hardware::ParallelPort& thePort)
      : console(theConsole), screen(theConsole.screen()), port(thePort) {}

  kit::Console& console;
  kit::TextScreen& screen;
  hardware::ParallelPort& port;

  BufferBank bank{};
  uint16_t currentBuffer = 0;
  ViewOptions view;
  decode::DecodeFormat format;
  int16_t bpi = 0;
  decode::DecodedTrack decoded;

  storage::Settings settings;
  uint16_t activeDataPort = storage::portTable[0].dataPort;
  uint16_t activeStatusPort = storage::portTable[0].statusPort;

  char lastKey = ' ';
  uint8_t dispatchKey = 0;
  std::string recordFileName = "CARD.DAT";
  std::string recordFilePath = "CARD.DAT";  // the file recordFileName stands for, as named on disk
  uint8_t frameAttr = 29;
  kit::PickListState pick;  // pickSearchMode and pickExitCommand of every list

  CardRecord& current() { return bank[currentBuffer]; }
  const CardRecord& current() const { return bank[currentBuffer]; }
};

}  // namespace core
