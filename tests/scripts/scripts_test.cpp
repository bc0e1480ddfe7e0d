// The scripts and repository files a user meets first.

#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_session.h"
#include "support/build_paths.h"

namespace {

using e2e::RunCommand;

const std::string kSource = testing_paths::kSourceDir;

TEST(InstallDeps, ForTheProgramOnlyWhatItBuildsAndLinksWith) {
  const e2e::CommandResult program = RunCommand({"bash", kSource + "/scripts/install-deps.sh", "--list", "program"});
  ASSERT_EQ(program.status, 0);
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

TEST(GitIgnore, WhatARunLeavesInTheRepositoryIsIgnored) {
  if (RunCommand({"git", "-C", kSource, "rev-parse", "--git-dir"}).status != 0) GTEST_SKIP() << "not a git checkout";
  for (const char* left : {"VORNIK.INI", "CARD.DAT", "karte.dat", "sub/TEST.DAT", "CARD.DAT.tmpAb12Cd"})
    EXPECT_EQ(RunCommand({"git", "-C", kSource, "check-ignore", "-q", "--no-index", left}).status, 0) << left;
  for (const char* kept : {"README.md", "src/main.cpp", "scripts/run.sh"})
    EXPECT_NE(RunCommand({"git", "-C", kSource, "check-ignore", "-q", "--no-index", kept}).status, 0) << kept;
}

}  // namespace
