#pragma once
// magstripe write: a record file, or a track built from its text, written to
// a card through a reader-writer; with --verify the card is read back. With
// --batch a table, or with --number a numbered text, writes one card after
// the other.

#include <optional>
#include <string>

#include "cli/card_work.h"
#include "cli/exit_status.h"
#include "cli/streams.h"
#include "cli/subcommands.h"

namespace cli {

struct WriteOptions {
  CardWork work;
  std::optional<int> track;  // default: the reader's track
  bool verify = false;
  std::string file;   // a record file (or any input decode takes) ...
  std::string text;   // ... or the track's characters, encoded as encode does
  std::string batch;  // ... or a table of cards
  int from = 0;       // the table's row to start from; 0: the first card
  std::optional<long long> number;  // ... or the first number of numbered cards from text
  int count = 0;                    // how many numbered cards
};

// 0 written (and read back alike), 1 the card read back differs, 2 nothing
// written: a usage, file or device error, or a reader that cannot write.
ExitStatus RunWrite(const WriteOptions& options, Streams io);

SubcommandRun DeclareWrite(CLI::App& app);

}  // namespace cli
