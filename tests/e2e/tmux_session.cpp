/*
 * Runs tmux as a child process for each request and works only from its exit status and standard
 * output. Requests of a session pass through one private wrapper that adds the session's own
 * socket and configuration file, both kept in a temporary directory. Waiting is built on repeated
 * captures of the pane, so the end of the program is read from text its shell prints. Starting a
 * session must come before sending keys, resizing or capturing.
 */
#include "e2e/tmux_session.h"
#include "support/build_paths.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

constexpr auto kPatience = std::chrono::seconds(10);
constexpr auto kPollPause = std::chrono::milliseconds(20);

}  // namespace

// Needs at least the program name in argv. A failed pipe or spawn gives status -1 and empty
// output.
CommandResult RunCommand(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  CommandResult result;
  if (spawned == 0) {
    char buffer[4096];
    // The loop ends when the last write end of the pipe is closed, hence the parent closes its own
    // first. Reading before waitpid keeps a child with more output than the pipe holds from
    // blocking forever.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, n);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  }
  ::close(pipeFds[0]);
  return result;
}

bool TmuxAvailable() { return RunCommand({"tmux", "-V"}).status == 0; }

TmuxSession::TmuxSession() {
  std::string pattern = (std::filesystem::temp_directory_path() / "magstripe-e2e-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  // In the working directory, so that it goes with it when the server has ended.
  socket_ = dir_ / "tmux.sock";
}

// The server goes first, since its pane works in this directory. The error_code overload keeps a
// failed removal from throwing out of the destructor.
TmuxSession::~TmuxSession() {
  Tmux({"kill-server"});
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

CommandResult TmuxSession::Tmux(std::vector<std::string> args) {
  args.insert(args.begin(), {"tmux", "-u", "-S", socket_.string(), "-f", (dir_ / "tmux.conf").string()});
  return RunCommand(args);
}

void TmuxSession::Start(const PaneSetup& setup) {
  // Written before new-session, because the server reads its configuration when it starts.
  std::ofstream(dir_ / "tmux.conf") << "set -g status off\nset -g default-terminal " << setup.terminalType << "\n";
  std::string command = std::string("'") + testing_paths::kMagstripeBinary + "'";
  for (const std::string& arg : setup.args) command += " '" + arg + "'";
  // $? must be read directly after the program; one ended by SIGTERM (15) shows as exit=143. The
  // sleep keeps the pane open for 60 seconds.
  command += "; echo \"exit=$?\"; exec sleep 60";
  std::vector<std::string> args = {"new-session", "-d", "-s", "e2e", "-x", std::to_string(setup.cols), "-y",
                                   std::to_string(setup.rows), "-c", dir_.string(), "-e", "LANG=" + setup.locale,
                                   "-e", "LC_ALL=" + setup.locale, "-e", "TERM=" + setup.terminalType};
  for (const std::string& variable : setup.environment) args.insert(args.end(), {"-e", variable});
  args.push_back(command);
  CommandResult started = Tmux(args);
  if (started.status != 0) throw std::runtime_error("tmux new-session failed");
}

// Leading send-keys options pass through too: {"-l", "ä"} types the text literally.
void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", "e2e"};
  args.insert(args.end(), keys.begin(), keys.end());
  Tmux(args);
}

void TmuxSession::Resize(int cols, int rows) {
  Tmux({"resize-window", "-t", "e2e", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

std::string TmuxSession::Capture(bool withEscapes) {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", "e2e"};
  if (withEscapes) args.insert(args.end(), {"-e", "-N"});
  return Tmux(args).output;
}

// Checks at least once, before looking at the deadline.
bool TmuxSession::WaitUntil(const std::function<bool(const std::string&)>& holds, bool withEscapes) {
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  do {
    if (holds(Capture(withEscapes))) return true;
    std::this_thread::sleep_for(kPollPause);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// Empty when no exit line appears in time.
std::optional<int> TmuxSession::WaitForExit() {
  static const std::regex kExit("exit=(\\d+)");
  std::optional<int> code;
  WaitUntil([&](const std::string& pane) {
    std::smatch match;
    if (!std::regex_search(pane, match, kExit)) return false;
    code = std::stoi(match[1]);
    return true;
  });
  return code;
}

std::string TmuxSession::Format(const std::string& format) {
  std::string out = Tmux({"display-message", "-p", "-t", "e2e", format}).output;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Scans /proc for a child of the pane's shell; processes that vanish meanwhile fail getline and
// are skipped.
pid_t TmuxSession::ProgramPid() {
  std::string shell = Format("#{pane_pid}");
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: comm may hold blanks, so read after the last ')'.
    size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    // For "42 (magstripe) S 40 ..." this leaves " S 40 ...", so parent becomes "40".
    std::istringstream rest(line.substr(close + 1));
    std::string state, parent;
    rest >> state >> parent;
    if (parent == shell && line.find("(magstripe)") != std::string::npos) return std::stoi(entry.path().filename());
  }
  return -1;
}

}  // namespace e2e
