#pragma once
// magstripe read: waits for one swipe through the chosen reader, decodes each
// track as decode does, and saves the tracks as record files when asked.

#include <array>
#include <optional>
#include <string>

#include "cli/exit_status.h"
#include "devices/msr_device.h"
#include "readers/reader_table.h"
#include "cli/streams.h"
#include "cli/subcommands.h"

namespace cli {

struct ReadOptions {
  readers::ReaderChoice reader;
  std::string readerText;  // as given, to name the input in reports
  int track = 0;           // 1..3; 0: every track the reader gives
  double timeoutSeconds = 30;
  std::string output;      // the record file; with several tracks NAME-N.EXT each; empty: none
  bool force = false;      // replace existing record files
  bool json = false;
  bool showPan = false;
  std::optional<devices::MsrDensities> densities;  // a reader-writer's, from --bpi; none: as the device has them
  std::array<int, 3> bitsPerChar{};                // a reader-writer's track's width, from --bits; 0: found
};

// 0 when every track read decoded cleanly, 1 when one did not, 2 when nothing
// could be read or saved. With every track asked for, tracks without data
// are reported but do not count.
ExitStatus RunRead(const ReadOptions& options, Streams io);

// The record file of one track when several are saved: NAME-N.EXT.
std::string TrackFileName(const std::string& output, int track);

SubcommandRun DeclareRead(CLI::App& app);

}  // namespace cli
