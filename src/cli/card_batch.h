#pragma once
// magstripe write --batch TABLE.csv and --number: one card after the other.
// Every card is built and checked before the first is written; each card
// gets a line (its row, how it went), and the first failure stops the batch
// with the row to resume from.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/streams.h"
#include "cli/write_command.h"

namespace cli {

struct BatchCard {
  std::string label;                      // "Zeile 4" or "Karte 2 (Nummer 1001)", German
  int row = 0;                            // what --from takes to start here
  std::array<std::string, 3> texts;       // per track; empty leaves the track alone
};

struct BatchCards {
  std::vector<BatchCard> cards;
  std::optional<std::string> error;  // German, naming the row
};

// A table: a header row names the columns track1, track2 and track3 (others
// are left alone), then one card a row; rows count from the header as row 1.
// Fields are split by commas; a field in double quotes may hold commas, and
// "" stands for a quote. Empty lines are skipped.
BatchCards ParseBatchTable(const std::string& name, const std::string& table);

// count cards on one track from a text in which {n} stands for the number,
// {n:016} for it with zeros in front to 16 digits.
BatchCards NumberedCards(const std::string& pattern, long long start, int count, int track);

ExitStatus RunWriteBatch(const WriteOptions& options, Streams io);

}  // namespace cli
