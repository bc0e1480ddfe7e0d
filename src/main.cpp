// The program on the real terminal: the analyzer on a text screen presented
// through ncurses, and every way out mapped to its exit code with the
// terminal restored first.

#include <clocale>
#include <cstdio>
#include <exception>
#include <string>

#include "commands/analyzer.h"
#include "app/analyzer_main.h"
#include "kit/console.h"
#include "kit/cp437.h"
#include "kit/program_exit.h"
#include "kit/text_screen.h"
#include "platform/curses_terminal.h"
#include "platform/port_router.h"
#include "platform/signal_restore.h"

namespace {

// Runs the analyzer; the terminal is restored when this returns or throws.
int RunAnalyzer() {
  kit::TextScreen screen;
  platform::CursesTerminal terminal(screen);
  kit::Console console(screen, terminal);
  platform::PortRouter port;  // real parallel ports where the kernel has them, else the simulated slot
  commands::Analyzer analyzer(console, port);
  int code = app::AnalyzerMain(analyzer);
  terminal.Present();  // the cleared screen stays on terminals without an alternate screen
  return code;
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  platform::InstallExitSignalHandlers();
  try {
    return RunAnalyzer();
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
