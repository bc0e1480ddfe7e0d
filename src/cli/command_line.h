#pragma once
// The program's command line: the full-screen analyzer (with the reader it
// uses), or one of the subcommands decode, encode and convert, --help, --version.

#include <optional>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "readers/reader_table.h"
#include "cli/streams.h"

namespace cli {

struct Invocation {
  std::optional<int> exitCode;  // set when the command line has been dealt with in full
  readers::ReaderChoice reader;            // otherwise: start the analyzer with this reader
};

// args without the program name; readerVariable is MAGSTRIPE_READER or null
// (the --reader option wins over it).
Invocation RunCommandLine(const std::vector<std::string>& args, const char* readerVariable, Streams io);

}  // namespace cli
