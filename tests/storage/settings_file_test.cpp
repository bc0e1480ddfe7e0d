/*
 * Checks how VORNIK.INI is created, read, rejected and saved, using real files in the working
 * directory. Tests that touch the disk first build a TempWorkDir or an AnalyzerRig, which makes a
 * new empty directory current, so the relative file name cannot reach another test's file. What is
 * on disk is compared byte for byte with DefaultBytes or an edited copy of it. A failed load shows
 * as kit::RuntimeError, a failed save as a false ok in the result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tui/kit/program_exit.h"
#include "storage/settings_codec.h"
#include "storage/settings_file.h"
#include "support/analyzer_rig.h"

namespace {

using testing_support::AnalyzerRig;
using testing_support::TempWorkDir;

// A file that cannot be opened yields an empty vector, so a missing file shows as a mismatch
// against non-empty expected bytes.
std::vector<uint8_t> FileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> DefaultBytes() {
  std::vector<uint8_t> bytes = {0x14, 0x00, 0xF6, 0xFF, 0xFB, 0xFF, 0x78, 0x03, 0x79,
                                0x03, 0x07, 0x44, 0x65, 0x66, 0x61, 0x75, 0x6C, 0x74};
  // Zeros follow the 18 listed bytes up to 91, so an exact comparison covers the record's unused
  // tail too.
  bytes.resize(91, 0);
  return bytes;
}

TEST(SettingsFile, CreatedWithTheDefaultBytesWhenMissing) {
  TempWorkDir dir;
  const model::Settings settings = storage::LoadSettings();
  EXPECT_EQ(FileBytes("VORNIK.INI"), DefaultBytes());
  EXPECT_EQ(settings.dataPort, 0x378);
  EXPECT_EQ(settings.statusPort, 0x379);
  EXPECT_EQ(settings.settingsComment, "Default");
}

TEST(SettingsFile, ALongerFileIsUsedAndLeftUnchangedUntilTheNextSave) {
  TempWorkDir dir;
  std::vector<uint8_t> bytes = DefaultBytes();
  bytes[0] = 33;                      // timing factor
  // The low byte comes first: 0xBC at offset 6 and 0x02 at offset 7 read back as 0x2BC.
  bytes[6] = 0xBC;                    // data port 0x2BC, none of the table's
  bytes[7] = 0x02;
  bytes[8] = 0xBD;
  bytes[9] = 0x02;
  bytes.insert(bytes.end(), {1, 2, 3});
  WriteBytes("VORNIK.INI", bytes);
  const model::Settings settings = storage::LoadSettings();
  EXPECT_EQ(settings.timingFactor, 33);
  EXPECT_EQ(settings.dataPort, 0x2BC);
  EXPECT_EQ(settings.statusPort, 0x2BD);
  EXPECT_EQ(FileBytes("VORNIK.INI"), bytes);
  EXPECT_TRUE(storage::SaveSettings(settings).ok);
  // A save writes the 91-byte record alone, so the three extra bytes go and the edited ones stay.
  bytes.resize(91);
  EXPECT_EQ(FileBytes("VORNIK.INI"), bytes);
}

TEST(SettingsFile, AShortFileEndsTheStartWithRuntimeError100AndStaysAsItWas) {
  // An empty file and one a single byte short of the record are the two ends of the too-short
  // range.
  for (size_t size : {0, 90}) {
    TempWorkDir dir;
    std::vector<uint8_t> bytes(size, 0x41);
    WriteBytes("VORNIK.INI", bytes);
    try {
      storage::LoadSettings();
      FAIL() << "a " << size << "-byte settings file was accepted";
    } catch (const kit::RuntimeError& e) {
      EXPECT_EQ(e.code(), 100);
      EXPECT_STREQ(e.what(), "Runtime error 100 at LoadSettings.");
    }
    EXPECT_EQ(FileBytes("VORNIK.INI"), bytes);
  }
}

TEST(SettingsFile, AWholeProgramRunReportsTheShortFile) {
  AnalyzerRig rig;
  WriteBytes("VORNIK.INI", {1, 2, 3});
  EXPECT_THROW(rig.Run(), kit::RuntimeError);
}

TEST(SettingsFile, ACommentLengthBeyondTheRecordIsCutToItsEighty) {
  auto bytes = DefaultBytes();
  // Offset 10 holds the comment's length. The text starts at 11, and 11 + 80 = 91 uses up the
  // record.
  bytes[10] = 200;
  std::array<uint8_t, model::kSettingsSize> record{};
  std::copy(bytes.begin(), bytes.end(), record.begin());
  EXPECT_EQ(storage::DecodeSettings(record).settingsComment.size(), 80u);
}

TEST(SettingsFile, AFailedSaveIsReportedAndLeavesWhatWasThere) {
  TempWorkDir dir;
  const model::Settings settings = storage::LoadSettings();
  // A directory where the temporary file would go cannot be written: make
  // the settings name a directory entry that rename cannot replace.
  std::filesystem::remove("VORNIK.INI");
  std::filesystem::create_directory("VORNIK.INI");
  std::filesystem::create_directory("VORNIK.INI/keep");
  EXPECT_FALSE(storage::SaveSettings(settings).ok);
  EXPECT_TRUE(std::filesystem::is_directory("VORNIK.INI/keep"));
  // A failed save must not leave its temporary file behind either.
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// In a child process, so that a wait for a writer ends with the alarm.
[[noreturn]] void LoadSettingsAndExitWithTheRuntimeError() {
  ::alarm(10);
  try {
    storage::LoadSettings();
  } catch (const kit::RuntimeError& e) {
    // The error code becomes the exit status; a load that returns exits with 0, and the alarm ends
    // the child by a signal, so neither passes for 5.
    std::exit(e.code());
  }
  std::exit(0);
}

TEST(SettingsFile, AFifoEndsTheStartWithRuntimeError5AndNoWait) {
  TempWorkDir dir;
  // Nobody opens the writing end, so a plain blocking open for reading would wait here.
  ASSERT_EQ(::mkfifo("VORNIK.INI", 0644), 0);
  EXPECT_EXIT(LoadSettingsAndExitWithTheRuntimeError(), testing::ExitedWithCode(5), "");
  EXPECT_TRUE(std::filesystem::is_fifo("VORNIK.INI"));
}

TEST(SettingsFile, SaveWritesThroughASymlinkAndKeepsTheMode) {
  TempWorkDir dir;
  std::filesystem::create_directory("conf");
  WriteBytes("conf/vornik.ini", DefaultBytes());
  ASSERT_EQ(::chmod("conf/vornik.ini", 0600), 0);
  std::filesystem::create_symlink("conf/vornik.ini", "VORNIK.INI");
  model::Settings settings = storage::LoadSettings();
  settings.dataPort = 0x278;
  ASSERT_TRUE(storage::SaveSettings(settings).ok);
  EXPECT_TRUE(std::filesystem::is_symlink("VORNIK.INI"));
  // Reading the target by its own name shows that the new port 0x278 went through the link.
  EXPECT_EQ(FileBytes("conf/vornik.ini")[6], 0x78);
  EXPECT_EQ(FileBytes("conf/vornik.ini")[7], 0x02);
  struct stat st {};
  ASSERT_EQ(::stat("conf/vornik.ini", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace
