// The scripts and repository files a user meets first.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/tmux_session.h"
#include "support/analyzer_rig.h"
#include "support/build_paths.h"

namespace {

using e2e::RunCommand;

const std::string kSource = testing_paths::kSourceDir;

// The same script is asked twice, for the program alone and for everything; the test tools must be
// in the second list and absent from the first.
TEST(InstallDeps, ForTheProgramOnlyWhatItBuildsAndLinksWith) {
  const e2e::CommandResult program = RunCommand({"bash", kSource + "/scripts/install-deps.sh", "--list", "program"});
  ASSERT_EQ(program.status, 0);
  // The newline pins the end of each package name, so a longer name that merely begins the same
  // way does not count as a match.
  for (const char* needed : {"cmake\n", "ninja-build\n", "g++\n", "pkg-config\n", "libncurses-dev\n",
                             "libsndfile1-dev\n", "libasound2-dev\n", "libcli11-dev\n", "nlohmann-json3-dev\n"})
    EXPECT_NE(program.output.find(needed), std::string::npos) << needed;
  const e2e::CommandResult all = RunCommand({"bash", kSource + "/scripts/install-deps.sh", "--list"});
  ASSERT_EQ(all.status, 0);
  for (const char* forTests :
       {"libgtest-dev\n", "libgmock-dev\n", "libbenchmark-dev\n", "tmux\n", "clang\n", "librsvg2-bin\n"}) {
    EXPECT_EQ(program.output.find(forTests), std::string::npos) << forTests;
    EXPECT_NE(all.output.find(forTests), std::string::npos) << forTests;
  }
}

// A tree of the given files, each holding its text.
void WriteTree(const std::filesystem::path& root, const std::vector<std::pair<std::string, std::string>>& files) {
  // Existing folders are accepted, so a second call adds files to a tree already written.
  for (const auto& [name, text] : files) {
    std::filesystem::create_directories((root / name).parent_path());
    // The stream is a temporary: it is closed, and the text written out, at the end of this
    // statement, before a script looks at the tree.
    std::ofstream(root / name) << text;
  }
}

TEST(CheckLayers, EveryIncludeFormThatPointsUpIsAFault) {
  testing_support::TempWorkDir dir;
  WriteTree(dir.path(), {{"src/model/record.h", "#pragma once\n"},
                         {"src/tui/app/bindings.h", "#pragma once\n#include \"model/record.h\"\n"},
                         {"src/tui/commands/io.h", "#pragma once\n"},
                         {"src/report/track.h", "#pragma once\n"},
                         {"src/port/port.h", "#pragma once\n"},
                         {"src/devices/link.h", "#pragma once\n"},
                         {"src/slot/slot.h", "#include \"port/port.h\"\n#include \"devices/link.h\"\n"},
                         {"src/main.cpp", "#include \"tui/app/bindings.h\"\n#include <vector>\n"},
                         {"tests/support/rig.h", "#include <tui/app/bindings.h>\n"},
                         {"tests/model/record_test.cpp", "#include \"model/record.h\"\n#include \"support/rig.h\"\n"}});
  const std::string script = kSource + "/scripts/check-layers.py";
  const e2e::CommandResult clean = RunCommand({"python3", script, "--root", dir.path().string()});
  EXPECT_EQ(clean.status, 0) << clean.output;

  WriteTree(dir.path(), {{"src/model/upward.hpp", "#  include <tui/app/bindings.h>\n"},
                         {"src/tui/kit/quoted.cpp", "#include \"tui/commands/io.h\"\n"},
                         {"src/tui/screen/card.cpp", "#include \"report/track.h\"\n"},
                         {"src/near.h", "#include \"tui/commands/io.h\"\n"},
                         {"src/model/uses_top.h", "#include \"near.h\"\n"},
                         {"src/extra/thing.h", "#pragma once\n"},
                         {"src/port/uses_device.h", "#include \"devices/link.h\"\n"},
                         {"src/devices/uses_port.h", "#include \"port/port.h\"\n"},
                         {"src/tui/kit/pins.h", "#include \"port/port.h\"\n"},
                         {"tests/model/upward_test.cpp", "#include \"tui/app/bindings.h\"\n"},
                         {"fuzz/loader_fuzz.cpp", "#include \"platform/port.h\"\n"},
                         {"src/platform/port.h", "#pragma once\n"}});
  const e2e::CommandResult faulty = RunCommand({"python3", script, "--root", dir.path().string()});
  EXPECT_EQ(faulty.status, 1);
  for (const char* fault : {"src/model/upward.hpp: includes tui/app/", "src/tui/kit/quoted.cpp: includes tui/commands/",
                            "src/tui/screen/card.cpp: includes report/",
                            "src/model/uses_top.h: includes near.h", "src/extra/thing.h: folder extra/ has no layer",
                            "src/port/uses_device.h: includes devices/",
                            "src/devices/uses_port.h: includes port/", "src/tui/kit/pins.h: includes port/",
                            "tests/model/upward_test.cpp: includes tui/app/", "fuzz/loader_fuzz.cpp: includes platform/"})
    EXPECT_NE(faulty.output.find(fault), std::string::npos) << fault << "\n" << faulty.output;
  EXPECT_EQ(faulty.output.find("src/main.cpp"), std::string::npos) << faulty.output;
  EXPECT_EQ(faulty.output.find("tests/support"), std::string::npos) << faulty.output;
}

TEST(GitIgnore, WhatARunLeavesInTheRepositoryIsIgnored) {
  if (RunCommand({"git", "-C", kSource, "rev-parse", "--git-dir"}).status != 0) GTEST_SKIP() << "not a git checkout";
  // check-ignore works on the rules, so the names need not exist; --no-index makes it apply them
  // to tracked files too. It returns 0 for an ignored path, and -q takes a single path, hence one
  // command for each name.
  for (const char* left : {"VORNIK.INI", "CARD.DAT", "karte.dat", "sub/TEST.DAT", "CARD.DAT.tmpAb12Cd"})
    EXPECT_EQ(RunCommand({"git", "-C", kSource, "check-ignore", "-q", "--no-index", left}).status, 0) << left;
  for (const char* kept : {"README.md", "src/main.cpp", "scripts/run.sh"})
    EXPECT_NE(RunCommand({"git", "-C", kSource, "check-ignore", "-q", "--no-index", kept}).status, 0) << kept;
}

}  // namespace
