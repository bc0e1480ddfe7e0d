#pragma once
// Where a subcommand reads standard input and writes its output and messages,
// so it runs the same in the program and in a test.

#include <istream>
#include <ostream>

namespace cli {

struct Streams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// Exit codes of the subcommands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNotAllOk = 1;  // decode: some track did not decode cleanly
inline constexpr int kExitUsage = 2;     // a usage error or an input that cannot be read

}  // namespace cli
