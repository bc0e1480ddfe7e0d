#pragma once
// A fresh Analyzer on the headless terminal, with a recording port and its own
// temporary working directory.

#include <filesystem>
#include <string>
#include <vector>

#include "tui/commands/io.h"
#include "model/session.h"
#include "port/parallel_port.h"
#include "port/port_clock.h"
#include "tui/kit/console.h"
#include "tui/kit/text_screen.h"
#include "support/headless_terminal.h"

namespace testing_support {

// The process works in a new empty directory while this lives.
class TempWorkDir {
 public:
  TempWorkDir();
  ~TempWorkDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// A port whose status register reads a fixed byte and which records every write.
class RecordingPort : public port::ParallelPort {
 public:
  uint8_t ReadStatus(uint16_t) override { return status; }
  void WriteData(uint16_t address, uint8_t value) override { writes.push_back({address, value}); }
  std::string Describe(uint16_t) const override { return "Testport"; }
  struct Write {
    uint16_t address;
    uint8_t value;
  };
  std::vector<Write> writes;
  uint8_t status = 0xFF;
};

struct AnalyzerRig {
  TempWorkDir dir;
  kit::TextScreen screen;
  HeadlessTerminal terminal;
  kit::Console console{screen, terminal};
  RecordingPort port;
  port::RealTimeClock clock;
  model::Session session;
  commands::Io io{console, screen, port, clock};

  // Runs the whole program on the scripted input. Returns its exit code, or
  // -1 when the script ran out while the program still waited for input.
  int Run();
  // The program's start-up, up to the first drawn screen.
  void Start();
  // Types the keys, then runs passes of the main loop over them (and whatever
  // else the script holds) until the program waits for more input. Returns the
  // key the last finished pass ended with (0 when none finished).
  uint8_t Press(std::string_view keys);
  void StartAndType(std::string_view keys) {
    Start();
    Press(keys);
  }

  // A screen row as UTF-8 text, and the attribute of one cell.
  std::string Row(int row) const;
  uint8_t Attr(int col, int row) const { return screen.At(col, row).attr; }
  // The attributes of columns col1..col2 of a row, when all are alike; else -1.
  int UniformAttr(int row, int col1, int col2) const;
};

}  // namespace testing_support
