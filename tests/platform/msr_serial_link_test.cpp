// The serial link leaves the line as it found it, and never takes the
// program's own terminal for a reader.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/msr_link_open.h"
#include "support/msr_emulator.h"

namespace {

using testing_support::MsrEmulator;

// The line settings that matter to whoever used the terminal before.
struct LineSettings {
  // The four flag words and the output speed; the defaulted comparison below covers all of them.
  tcflag_t iflag, oflag, cflag, lflag;
  speed_t speed;
  bool operator==(const LineSettings&) const = default;
};

// Line settings belong to the terminal and not to a descriptor, so this second descriptor sees
// what the link has set. O_NOCTTY keeps the test process from taking the terminal as its own.
LineSettings SettingsOf(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios line{};
  EXPECT_EQ(::tcgetattr(fd, &line), 0) << path;
  ::close(fd);
  return {line.c_iflag, line.c_oflag, line.c_cflag, line.c_lflag, ::cfgetospeed(&line)};
}

TEST(MsrSerialLink, PutsTheLineBackAsItWasOnEveryClose) {
  struct Case {
    const char* what;
    MsrEmulator::Behaviour behaviour;
  };
  const Case cases[] = {
      {"a device that answered and was used", MsrEmulator::Behaviour::kFaithful},
      {"a device refused for its garbage", MsrEmulator::Behaviour::kGarbage},
  };
  for (const Case& c : cases) {
    MsrEmulator emulator(c.behaviour);
    const LineSettings before = SettingsOf(emulator.path());
    // If the line already stood at 9600, the speed checks below would pass even if the link never
    // touched it.
    ASSERT_NE(before.speed, B9600) << "a pseudo-terminal starts at another speed";
    {
      // The inner block ends the opening, and with it the device, before the settings are compared
      // for the last time.
      const devices::MsrOpening opening = platform::OpenMsrDevice(emulator.path(), 2);
      EXPECT_EQ(opening.device != nullptr, c.behaviour == MsrEmulator::Behaviour::kFaithful) << c.what;
      if (opening.device) {
        EXPECT_EQ(SettingsOf(emulator.path()).speed, B9600) << c.what;
      }
    }
    EXPECT_EQ(SettingsOf(emulator.path()), before) << c.what;
  }
}

// Runs in a child that has a pseudo-terminal of its own as its controlling
// terminal; the exit status says which check failed.
int RefuseTheOwnTerminal(const std::string& slave, const std::filesystem::path& link) {
  // A new session has no controlling terminal, which is what lets the open below acquire one. The
  // call fails for a process group leader, which a forked child is not.
  if (::setsid() < 0) return 10;
  const int own = ::open(slave.c_str(), O_RDWR);  // becomes the controlling terminal
  if (own < 0 || ::tcgetsid(own) < 0) return 11;
  termios before{};
  ::tcgetattr(own, &before);
  // Each path has its own ten: the base means a link was opened, +1 a wrong message and +2 changed
  // line settings. Status 32, for example, says /dev/tty was refused properly but its settings
  // were altered.
  int check = 20;
  for (const std::string& path : {slave, std::string("/dev/tty"), link.string()}) {
    const platform::MsrLinkOpening opening = platform::OpenMsrLink(path);
    if (opening.link) return check;
    const std::string refusal = path + " ist das Terminal, in dem das Programm läuft, kein Leser/Schreiber.";
    if (opening.failure != refusal) return check + 1;
    termios after{};
    ::tcgetattr(own, &after);
    if (std::memcmp(&before, &after, sizeof before) != 0) return check + 2;
    check += 10;
  }
  return 0;
}

TEST(MsrLinkOpen, RefusesTheProgramsOwnTerminalAlsoThroughALink) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  // The slave side can be opened only after the master has been granted and unlocked.
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);
  const std::filesystem::path link =
      std::filesystem::temp_directory_path() / ("msr-own-tty-" + std::to_string(::getpid()));
  // A link left behind under the same process number would make create_symlink throw.
  std::filesystem::remove(link);
  std::filesystem::create_symlink(slave, link);
  const pid_t child = ::fork();
  // Leaves with _exit so that the child runs none of the test program's exit handlers or static
  // destructors.
  if (child == 0) ::_exit(RefuseTheOwnTerminal(slave, link));
  int status = 0;
  // The master stays open until the child has ended, since closing it would hang up the child's
  // terminal.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::filesystem::remove(link);
  ::close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10, 11: no terminal of its own; 2x: by name, 3x: /dev/tty, 4x: the link";
}

}  // namespace
