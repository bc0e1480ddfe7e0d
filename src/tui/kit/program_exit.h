#pragma once
// Ways out of the program that unwind to main, so the terminal is always
// restored before the process ends.

#include <stdexcept>
#include <string>

namespace kit {

// Ctrl-Break (Ctrl-C here) and other ends with a fixed exit code.
struct ProgramExit {
  int code;
};

// A file error that the commands do not handle themselves: main prints
// "Runtime error <code> at <location>." after restoring the terminal.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int code, const std::string& location)
      : std::runtime_error("Runtime error " + std::to_string(code) + " at " + location + "."), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace kit
