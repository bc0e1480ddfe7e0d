/*
 * Joins two pipes to stdio streams for the terminal's side and keeps the test's ends as raw
 * descriptors: what goes into output_ comes out at outputReadFd_, and what goes into inputWriteFd_
 * is read through input_.
 */
#include "support/pipe_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

PipeStreams::PipeStreams() {
  int out[2];
  int in[2];
  if (::pipe(out) != 0 || ::pipe(in) != 0) throw std::runtime_error("pipe failed");
  // Room for several full screens, so a writer never waits for the reader.
  ::fcntl(out[1], F_SETPIPE_SZ, 1 << 20);
  ::fcntl(out[0], F_SETFL, O_NONBLOCK);
  outputReadFd_ = out[0];
  inputWriteFd_ = in[1];
  output_ = ::fdopen(out[1], "w");
  input_ = ::fdopen(in[0], "r");
}

PipeStreams::~PipeStreams() {
  // fclose also closes the descriptor fdopen took over, so out[1] and in[0] are not closed again.
  std::fclose(output_);
  std::fclose(input_);
  ::close(outputReadFd_);
  if (inputWriteFd_ >= 0) ::close(inputWriteFd_);
}

std::string PipeStreams::TakeOutput() {
  std::fflush(output_);
  std::string out;
  char buffer[8192];
  // The read end is non-blocking: an emptied pipe gives -1, which ends the loop.
  for (ssize_t n; (n = ::read(outputReadFd_, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  return out;
}

void PipeStreams::Type(std::string_view bytes) {
  if (::write(inputWriteFd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("typing into the pipe failed");
}

void PipeStreams::EndInput() {
  ::close(inputWriteFd_);
  // Keeps the destructor from closing the descriptor twice.
  inputWriteFd_ = -1;
}

}  // namespace testing_support
