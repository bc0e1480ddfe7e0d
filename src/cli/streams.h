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

}  // namespace cli
