#pragma once
// A terminal's two streams as pipes, for running the curses backend without a
// terminal: what it writes is read back here, what it reads is typed here.

#include <cstdio>
#include <string>
#include <string_view>

namespace testing_support {

class PipeStreams {
 public:
  PipeStreams();
  ~PipeStreams();
  PipeStreams(const PipeStreams&) = delete;
  PipeStreams& operator=(const PipeStreams&) = delete;

  FILE* output() { return output_; }  // the terminal writes here
  FILE* input() { return input_; }    // and reads here

  // Everything written since the last call (never blocks).
  std::string TakeOutput();
  // Bytes as if typed on the keyboard.
  void Type(std::string_view bytes);
  // The keyboard side closes: the terminal reads the end of its input.
  void EndInput();

 private:
  FILE* output_ = nullptr;
  FILE* input_ = nullptr;
  int outputReadFd_ = -1;
  int inputWriteFd_ = -1;
};

}  // namespace testing_support
