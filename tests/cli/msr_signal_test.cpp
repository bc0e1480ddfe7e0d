// The built program ended by SIGTERM or SIGHUP while read or write waits for
// a card on a serial reader-writer: the port is set as it was before, the
// device got its reset, the terminal typed in has its echo back, and the
// exit status is 128 + the signal, as after Ctrl-C the port and device are.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_rig.h"
#include "support/build_paths.h"
#include "support/msr_emulator.h"

namespace {

using cli_testing::TempDir;
using testing_support::MsrEmulator;

termios ModesOf(const std::string& path) {
  termios modes{};
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  EXPECT_GE(fd, 0) << path;
  if (fd >= 0) {
    ::tcgetattr(fd, &modes);
    ::close(fd);
  }
  return modes;
}

void ExpectSameModes(const termios& a, const termios& b, const std::string& what) {
  EXPECT_EQ(a.c_iflag, b.c_iflag) << what;
  EXPECT_EQ(a.c_oflag, b.c_oflag) << what;
  EXPECT_EQ(a.c_cflag, b.c_cflag) << what;
  EXPECT_EQ(a.c_lflag, b.c_lflag) << what;
  EXPECT_EQ(::cfgetospeed(&a), ::cfgetospeed(&b)) << what;
}

// A pseudo-terminal for the program's standard input, as a user's terminal.
struct TypingTerminal {
  int master = -1;
  std::string path;
  TypingTerminal() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) path = ::ptsname(master);
  }
  ~TypingTerminal() {
    if (master >= 0) ::close(master);
  }
};

bool WaitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

struct SignalCase {
  const char* name;
  std::vector<std::string> arguments;  // after the reader
  int signal;
  char cardCommand;  // the letter of the command that waits for the card
};

TEST(MsrSignals, LeaveThePortAsItWasAndTheDeviceReset) {
  const std::vector<std::string> read = {"read", "--timeout", "20"};
  const std::vector<std::string> write = {"write", "--timeout", "20", "--track", "2", "--text", ";4539578763621486=2912101?"};
  const SignalCase cases[] = {{"read, SIGTERM", read, SIGTERM, 'm'},
                              {"read, SIGHUP", read, SIGHUP, 'm'},
                              {"write, SIGTERM", write, SIGTERM, 'n'},
                              {"write, SIGHUP", write, SIGHUP, 'n'}};
  for (const SignalCase& c : cases) {
    TempDir dir;
    MsrEmulator device;
    TypingTerminal typing;
    ASSERT_FALSE(typing.path.empty());
    const termios portBefore = ModesOf(device.path());
    const termios typingBefore = ModesOf(typing.path);

    std::vector<std::string> arguments = {testing_paths::kMagstripeBinary, c.arguments[0], "--reader",
                                          "msr:" + device.path()};
    arguments.insert(arguments.end(), c.arguments.begin() + 1, c.arguments.end());
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, typing.path.c_str(), O_RDWR | O_NOCTTY, 0);
    posix_spawn_file_actions_addopen(&files, 1, dir.Path("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, dir.Path("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0) << c.name;
    posix_spawn_file_actions_destroy(&files);

    const bool waiting = device.WaitForCardWanted(5000) && WaitUntil([&] {
      return (ModesOf(typing.path).c_lflag & ECHO) == 0;  // the wait takes single keys now
    });
    EXPECT_TRUE(waiting) << c.name << ": " << dir.Read("err.txt");
    ::kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << c.name;
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << c.name;

    ExpectSameModes(ModesOf(device.path()), portBefore, std::string(c.name) + ": the port");
    ExpectSameModes(ModesOf(typing.path), typingBefore, std::string(c.name) + ": the terminal");
    // The reset came after the command that waited for the card.
    EXPECT_TRUE(WaitUntil([&] {
      const std::string letters = device.CommandLetters();
      const size_t command = letters.rfind(c.cardCommand);
      return command != std::string::npos && letters.find('a', command) != std::string::npos;
    })) << c.name << ": " << device.CommandLetters();
  }
}

}  // namespace
