#pragma once
// magstripe write: a record file, or a track built from its text, written to
// a card through a reader-writer; with --verify the card is read back.

#include <optional>
#include <string>

#include "cli/exit_status.h"
#include "readers/reader_table.h"
#include "cli/streams.h"
#include "cli/subcommands.h"

namespace cli {

struct WriteOptions {
  readers::ReaderChoice reader;
  std::string readerText;                 // as given, to name the device in messages
  std::optional<int> track;               // default: the reader's track
  std::optional<devices::MsrCoercivity> coercivity;  // default: the reader's
  bool verify = false;
  double timeoutSeconds = 30;             // for each swipe
  std::string file;                       // a record file (or any input decode takes) ...
  std::string text;                       // ... or the track's characters, encoded as encode does
};

// 0 written (and read back alike), 1 the card read back differs, 2 nothing
// written: a usage, file or device error, or a reader that cannot write.
ExitStatus RunWrite(const WriteOptions& options, Streams io);

SubcommandRun DeclareWrite(CLI::App& app);

}  // namespace cli
