#include "cli/binary_rig.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/build_paths.h"

namespace cli_testing {

BinaryRun RunBinary(const TempDir& dir, const std::string& arguments, const std::string& environment,
                    const std::string& redirection, const std::string& input) {
  std::filesystem::remove(dir.Path("out.txt"));
  const std::string command = "cd '" + dir.Path("") + "' && " + environment + " '" +
                              testing_paths::kMagstripeBinary + "' " + arguments + " " + redirection +
                              " 2>err.txt <" + (input.empty() ? std::string("/dev/null") : "'" + input + "'");
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.Exists("out.txt") ? dir.Read("out.txt") : "",
          dir.Read("err.txt")};
}

}  // namespace cli_testing
