#include "cli/cli_rig.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/command_line.h"
#include "storage/record_codec.h"

namespace cli_testing {

TempDir::TempDir() {
  static int serial = 0;
  root_ = std::filesystem::temp_directory_path() /
          ("magstripe-cli-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
  std::filesystem::remove_all(root_);
  std::filesystem::create_directories(root_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(root_ / name, std::ios::binary) << bytes;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(root_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CliRun RunCli(const std::vector<std::string>& args, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const cli::Invocation invocation = cli::RunCommandLine(args, nullptr, {in, out, err});
  return {invocation.exitCode.value_or(-1), out.str(), err.str()};
}

std::string RecordBytes(const model::CardRecord& record) {
  const storage::RecordBytes bytes = storage::EncodeRecord(record);
  return {bytes.begin(), bytes.end()};
}

}  // namespace cli_testing
