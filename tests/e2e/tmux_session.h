#pragma once
// The built program in a tmux pane of its own: a private tmux server (its
// own socket), a fresh temporary working directory, keys sent with send-keys
// and the pane read back with capture-pane.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct CommandResult {
  int status = -1;  // exit status, -1 when it could not run or did not exit
  std::string output;
};

// Runs a program (searched in PATH) with the arguments, capturing its standard output.
CommandResult RunCommand(const std::vector<std::string>& argv);

bool TmuxAvailable();

struct PaneSetup {
  int cols = 80;
  int rows = 25;
  std::string locale = "C.UTF-8";
  std::string terminalType = "tmux-256color";
  std::vector<std::string> args;         // the program's arguments
  std::vector<std::string> environment;  // NAME=VALUE for the program
};

class TmuxSession {
 public:
  TmuxSession();
  // Ends the tmux server and removes the working directory with its socket.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Where the program runs; files put here before Start are its files.
  const std::filesystem::path& dir() const { return dir_; }
  // The tmux server's socket.
  const std::filesystem::path& socket() const { return socket_; }

  // Starts the program in a pane of the given size. When it ends, the pane's
  // shell prints "exit=<code>" and stays, so the terminal's state after the
  // program can be inspected.
  void Start(const PaneSetup& setup = {});

  // tmux key names ("F7", "q", "C-c").
  void SendKeys(const std::vector<std::string>& keys);
  void Resize(int cols, int rows);

  // The pane's text, with SGR escape sequences and trailing blanks when withEscapes.
  std::string Capture(bool withEscapes = false);
  // Polls the pane (about 10 s at most) until the predicate holds for its
  // capture; returns whether it did.
  bool WaitUntil(const std::function<bool(const std::string&)>& holds, bool withEscapes = false);
  bool WaitForText(const std::string& text) {
    return WaitUntil([&](const std::string& pane) { return pane.find(text) != std::string::npos; });
  }
  // Waits for the program to end; its exit code as the shell saw it.
  std::optional<int> WaitForExit();

  // A tmux format of the pane (e.g. "#{alternate_on}").
  std::string Format(const std::string& format);
  // The program's process id (a child of the pane's shell); -1 if none.
  pid_t ProgramPid();

 private:
  CommandResult Tmux(std::vector<std::string> args);

  std::filesystem::path dir_;
  std::filesystem::path socket_;
};

}  // namespace e2e
