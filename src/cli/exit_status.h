#pragma once
// What a subcommand's run ends with: the program's exit status.

namespace cli {

enum ExitStatus : int {
  kExitOk = 0,
  kExitNotAllOk = 1,  // some track did not decode cleanly
  kExitUsage = 2,     // a usage error or an input that cannot be read
};

}  // namespace cli
