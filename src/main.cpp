// The program: the command line decides between a subcommand and the
// analyzer on a text screen presented through ncurses; every way out of the
// analyzer is mapped to its exit code with the terminal restored first.

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tui/app/analyzer_main.h"
#include "cli/command_line.h"
#include "cli/escaped_output.h"
#include "cli/exit_status.h"
#include "readers/reader_opening.h"
#include "cli/streams.h"
#include "model/session.h"
#include "tui/kit/console.h"
#include "tui/kit/cp437.h"
#include "tui/kit/program_exit.h"
#include "tui/kit/system_error_text.h"
#include "tui/kit/text_screen.h"
#include "platform/curses_terminal.h"
#include "platform/signal_restore.h"

namespace {

// Runs the analyzer; the terminal is restored when this returns or throws.
int RunAnalyzer(const readers::Reader& reader) {
  kit::TextScreen screen;
  platform::CursesTerminal terminal(screen);
  kit::Console console(screen, terminal);
  model::Session session;
  int code = app::AnalyzerMain(session, {console, screen, *reader.port, *reader.clock, *reader.handover});
  terminal.Present();  // the cleared screen stays on terminals without an alternate screen
  return code;
}

// A report that never reached standard output (a full disk, a closed
// descriptor) is a failure, whatever the subcommand found.
int WithOutputWritten(std::ostream& out, int code) {
  errno = 0;
  out.flush();
  if (out.good() && std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
  const int err = errno ? errno : EIO;
  std::fprintf(stderr, "magstripe: Standardausgabe: %s\n", kit::GermanSystemError(err).c_str());
  return cli::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // A subcommand's file being written is removed as well when a signal ends the program.
  platform::InstallExitSignalHandlers();
  cli::ControlEscapingBuffer outBuffer(std::cout.rdbuf());
  cli::ControlEscapingBuffer errBuffer(std::cerr.rdbuf());
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  const cli::Invocation invocation = cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                         std::getenv("MAGSTRIPE_READER"), {std::cin, out, err});
  if (invocation.exitCode) return WithOutputWritten(out, *invocation.exitCode);
  std::string failure;
  const readers::Reader reader = readers::OpenReader(invocation.reader, failure);
  if (!reader.port) {
    std::fprintf(stderr, "magstripe: %s\n", failure.c_str());
    return cli::kExitUsage;  // the same status as a refused --reader
  }
  try {
    return RunAnalyzer(reader);
  } catch (const kit::ProgramExit& exit) {
    if (exit.code == 255) std::fputs("^C\n", stdout);
    return exit.code;
  } catch (const kit::RuntimeError& error) {
    std::fprintf(stderr, "%s\n", kit::Cp437ToUtf8(error.what()).c_str());
    return error.code();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "magstripe: %s\n", error.what());
    return 1;
  } catch (...) {
    std::fputs("magstripe: unbekannter Fehler\n", stderr);
    return 1;
  }
}
