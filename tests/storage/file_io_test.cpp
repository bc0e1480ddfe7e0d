/*
 * Tries file writing and reading against a real file system, looking at what is left on disk as
 * well as at the returned result. The tests work in a temporary directory under relative names,
 * prepare files, links or pipes there, and then call WriteFileAtomically or ReadFileStart.
 * Replacing a file has to keep its permissions and its links and leave no extra files behind, and
 * what is not a regular file has to be refused with a reason that GermanReason can put into words.
 */
#include "storage/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tui/kit/cp437.h"
#include "storage/file_messages.h"
#include "support/analyzer_rig.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileBytes;
using testing_support::TempWorkDir;
using testing_support::WriteBytes;

// Equal lengths and different fill bytes: only the contents can show whether a file was replaced.
const std::vector<uint8_t> kOld(1113, 0x11);
const std::vector<uint8_t> kNew(1113, 0x22);

struct stat StatOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

std::vector<std::string> DirectoryNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting lets the whole list be compared, and a leftover
  // temporary file would show up as an extra name.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteFileAtomically, KeepsTheModeOwnerAndGroupOfTheFileItReplaces) {
  TempWorkDir dir;
  // With this mask a file created with the usual 0666 comes out as 0644, so the 0600 found at the
  // end must have been carried over from the old file.
  const mode_t previousMask = ::umask(022);
  WriteBytes("PRIV.DAT", kOld);
  ASSERT_EQ(::chmod("PRIV.DAT", 0600), 0);
  // Only root can give a file away; anyone else keeps their own.
  const uid_t owner = ::geteuid() == 0 ? 4242 : ::geteuid();
  const gid_t group = ::geteuid() == 0 ? 4343 : ::getegid();
  ASSERT_EQ(::chown("PRIV.DAT", owner, group), 0);

  EXPECT_TRUE(storage::WriteFileAtomically("PRIV.DAT", kNew).ok);
  ::umask(previousMask);
  const struct stat st = StatOf("PRIV.DAT");
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_uid, owner);
  EXPECT_EQ(st.st_gid, group);
  EXPECT_EQ(FileBytes("PRIV.DAT"), kNew);
  EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{"PRIV.DAT"});
}

TEST(WriteFileAtomically, WritesThroughSymlinksToTheirTarget) {
  struct Case {
    const char* link;
    const char* linkTarget;  // as stored in the link
    const char* file;        // the file that must receive the bytes
    bool fileExists;
  };
  const Case cases[] = {
      {"LINK.DAT", "REAL.DAT", "REAL.DAT", true},
      {"LINK.DAT", "real/CARD.DAT", "real/CARD.DAT", true},
      {"real/UP.DAT", "../TOP.DAT", "TOP.DAT", true},
      {"LINK.DAT", "real/NEW.DAT", "real/NEW.DAT", false},  // dangling: the target is created
  };
  for (const Case& c : cases) {
    TempWorkDir dir;
    fs::create_directory("real");
    if (c.fileExists) WriteBytes(c.file, kOld);
    // The target is stored as text and resolved from the link's own folder: ../TOP.DAT in
    // real/UP.DAT means TOP.DAT in the working directory.
    fs::create_symlink(c.linkTarget, c.link);

    EXPECT_TRUE(storage::WriteFileAtomically(c.link, kNew).ok) << c.link;
    // Renaming a new file over the link's name would turn the link into a regular file.
    EXPECT_TRUE(fs::is_symlink(c.link)) << c.link;
    EXPECT_EQ(fs::read_symlink(c.link), c.linkTarget);
    EXPECT_EQ(FileBytes(c.file), kNew) << c.file;
  }
  // A chain of links ends at the last one's target.
  TempWorkDir dir;
  WriteBytes("END.DAT", kOld);
  fs::create_symlink("END.DAT", "B.DAT");
  fs::create_symlink("B.DAT", "A.DAT");
  EXPECT_TRUE(storage::WriteFileAtomically("A.DAT", kNew).ok);
  EXPECT_EQ(FileBytes("END.DAT"), kNew);
  EXPECT_EQ(DirectoryNames("."), (std::vector<std::string>{"A.DAT", "B.DAT", "END.DAT"}));
}

TEST(WriteFileAtomically, UpdatesAHardLinkedFileInPlace) {
  TempWorkDir dir;
  WriteBytes("A.DAT", std::vector<uint8_t>(2000, 0x11));  // longer: the rest goes
  fs::create_hard_link("A.DAT", "B.DAT");
  const ino_t inode = StatOf("A.DAT").st_ino;

  EXPECT_TRUE(storage::WriteFileAtomically("A.DAT", kNew).ok);
  const struct stat st = StatOf("A.DAT");
  // A new file moved over A.DAT would have another inode and leave B.DAT with the old contents;
  // the same inode and two links rule that out.
  EXPECT_EQ(st.st_ino, inode);
  EXPECT_EQ(st.st_nlink, 2u);
  EXPECT_EQ(FileBytes("B.DAT"), kNew);
}

TEST(WriteFileAtomically, ReplacesOnlyRegularFiles) {
  TempWorkDir dir;
  ASSERT_EQ(::mkfifo("PIPE.DAT", 0644), 0);
  const storage::FileResult written = storage::WriteFileAtomically("PIPE.DAT", kNew);
  EXPECT_FALSE(written.ok);
  EXPECT_TRUE(written.notRegularFile);
  EXPECT_TRUE(fs::is_fifo("PIPE.DAT"));
  EXPECT_EQ(DirectoryNames("."), std::vector<std::string>{"PIPE.DAT"});
}

TEST(WriteFileAtomically, AFailureSaysWhyInGerman) {
  TempWorkDir dir;
  std::ofstream("plain") << "a file, no directory";
  fs::create_symlink("LOOP.DAT", "LOOP.DAT");
  struct Case {
    std::string path;
    const char* reason;
  };
  // The name plain is a file used as a folder, and 300 letters are more than the 255 bytes a file
  // name commonly may have.
  const Case cases[] = {
      {"/proc/x.dat", "hier lassen sich keine Dateien anlegen"},
      {"missing/x.dat", "Datei nicht gefunden"},
      {"plain/x.dat", "Pfad nicht gefunden"},
      {std::string(300, 'n') + ".DAT", "Name zu lang"},
      {"LOOP.DAT", "zu viele symbolische Verweise"},
  };
  for (const Case& c : cases) {
    const storage::FileResult written = storage::WriteFileAtomically(c.path, kNew);
    EXPECT_FALSE(written.ok) << c.path;
    EXPECT_EQ(storage::GermanReason(written), kit::Cp437FromUtf8(c.reason)) << c.path;
  }
}

// The child reports through its exit status: 0 only if the read failed and named the pipe as not
// regular. A process ended by the alarm dies by a signal and does not match either.
TEST(ReadFileStart, RefusesAFifoAtOnce) {
  TempWorkDir dir;
  ASSERT_EQ(::mkfifo("SWAPPED.DAT", 0644), 0);
  // In a child process, so that an open or read that waits for a writer
  // ends with the alarm instead of holding up the tests.
  EXPECT_EXIT(
      {
        ::alarm(10);
        std::vector<uint8_t> bytes;
        const storage::FileResult read = storage::ReadFileStart("SWAPPED.DAT", 1113, bytes);
        std::exit(!read.ok && read.notRegularFile ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ReadFileStart, RefusesDevicesWithAGermanReasonAndDirectoriesAsTheSystemDoes) {
  TempWorkDir dir;
  std::vector<uint8_t> bytes;
  // /dev/zero never runs out and could fill the 1113 bytes, so only a check of the file type can
  // refuse it.
  const storage::FileResult device = storage::ReadFileStart("/dev/zero", 1113, bytes);
  EXPECT_FALSE(device.ok);
  EXPECT_TRUE(device.notRegularFile);
  EXPECT_EQ(storage::GermanReason(device), kit::Cp437FromUtf8("keine gewöhnliche Datei"));

  fs::create_directory("DIR.DAT");
  const storage::FileResult directory = storage::ReadFileStart("DIR.DAT", 1113, bytes);
  EXPECT_FALSE(directory.ok);
  EXPECT_EQ(directory.systemError, EISDIR);
  EXPECT_EQ(storage::GermanReason(directory), "Zugriff verweigert");
}

}  // namespace
