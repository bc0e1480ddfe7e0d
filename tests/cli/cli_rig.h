#pragma once
// Running the command line in-process against files in a fresh directory.

#include <filesystem>
#include <string>
#include <vector>

#include "model/card_record.h"

namespace cli_testing {

struct CliRun {
  int code = -1;  // -1: the analyzer would have started
  std::string out;
  std::string err;
};

// A directory of its own for each test, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const { return std::filesystem::exists(root_ / name); }

 private:
  std::filesystem::path root_;
};

CliRun RunCli(const std::vector<std::string>& args, const std::string& input = "");


// A record in its stored form, as a record file holds it.
std::string RecordBytes(const model::CardRecord& record);

}  // namespace cli_testing
