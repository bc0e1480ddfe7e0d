// The manual page against the subcommand table and the built program's help:
// every option a subcommand's --help lists stands in its synopsis and no
// other, and every subcommand has its own paragraph of exit codes.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "cli/binary_rig.h"
#include "cli/cli_rig.h"
#include "cli/subcommands.h"
#include "support/build_paths.h"

namespace {

using cli_testing::RunBinary;
using cli_testing::TempDir;

std::string Manual() {
  std::ifstream in(std::string(testing_paths::kSourceDir) + "/src/cli/magstripe.1");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The options at the start of the help's lines ("  -h,--help  ..."), without
// --help; of an option with aliases ("--from,--von") its first name.
std::set<std::string> HelpOptions(const std::string& help) {
  std::set<std::string> options;
  const std::regex line("\\n +(-[-a-z]+)");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), line); it != std::sregex_iterator(); ++it) {
    options.insert((*it)[1]);
  }
  options.erase("-h");
  options.erase("--help");
  return options;
}

// The options in the manual's synopsis of `magstripe NAME`, its roff escapes undone.
std::set<std::string> SynopsisOptions(const std::string& manual, const std::string& name) {
  // A subcommand may have several synopses (write: a file, a table, numbered cards).
  std::set<std::string> options;
  const std::string head = ".SY \"magstripe " + name + "\"\n";
  for (size_t start = manual.find(head); start != std::string::npos; start = manual.find(head, start + 1)) {
    std::string block = manual.substr(start, manual.find(".YS", start) - start);
    block = std::regex_replace(block, std::regex("\\\\-"), "-");
    block = std::regex_replace(block, std::regex("\\\\f[BIR]"), " ");
    const std::regex option("(?:^|[ \\n])(--?[a-z][-a-z]*)");
    for (auto it = std::sregex_iterator(block.begin(), block.end(), option); it != std::sregex_iterator(); ++it) {
      options.insert((*it)[1]);
    }
  }
  EXPECT_FALSE(options.empty()) << name;
  return options;
}

TEST(ManualAgreement, EverySynopsisListsTheOptionsOfTheHelp) {
  TempDir dir;
  const std::string manual = Manual();
  ASSERT_FALSE(manual.empty());
  for (const cli::Subcommand& entry : cli::Subcommands()) {
    const auto help = RunBinary(dir, std::string(entry.name) + " --help");
    ASSERT_EQ(help.code, 0) << entry.name;
    const std::set<std::string> listed = HelpOptions(help.out);
    EXPECT_FALSE(listed.empty()) << entry.name << "\n" << help.out;
    EXPECT_EQ(SynopsisOptions(manual, entry.name), listed) << entry.name;
  }
}

TEST(ManualAgreement, EverySubcommandHasItsOwnParagraphOfExitCodes) {
  const std::string manual = Manual();
  const size_t start = manual.find(".SH BEENDIGUNGSSTATUS");
  ASSERT_NE(start, std::string::npos);
  const std::string section = manual.substr(start, manual.find("\n.SH ", start + 1) - start);
  for (const cli::Subcommand& entry : cli::Subcommands()) {
    EXPECT_NE(section.find("\n.PP\n.BR " + std::string(entry.name) + " :\n"), std::string::npos) << entry.name;
  }
}

}  // namespace
