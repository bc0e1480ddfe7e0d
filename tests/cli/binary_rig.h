#pragma once
// Running the built program in a shell, in a test's folder.

#include <string>

#include "cli/cli_rig.h"

namespace cli_testing {

// code -1: ended by a signal.
using BinaryRun = CliRun;

// `environment` goes before the program (assignments, or shell commands ending
// in ';'); `redirection` replaces standard output's (">out.txt") when given;
// standard input is the file `input` names in the folder, else /dev/null.
BinaryRun RunBinary(const TempDir& dir, const std::string& arguments, const std::string& environment = "",
                    const std::string& redirection = ">out.txt", const std::string& input = "");

}  // namespace cli_testing
