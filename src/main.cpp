// The program: the command line decides between a subcommand and the
// analyzer on a text screen presented through ncurses; every way out of the
// analyzer is mapped to its exit code with the terminal restored first.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/analyzer_main.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/streams.h"
#include "model/session.h"
#include "kit/console.h"
#include "kit/cp437.h"
#include "kit/program_exit.h"
#include "kit/text_screen.h"
#include "platform/curses_terminal.h"
#include "platform/live_swipe_source.h"
#include "platform/msr_card_source.h"
#include "platform/port_router.h"
#include "platform/recorded_swipe_file.h"
#include "platform/signal_restore.h"
#include "slot/simulated_card_slot.h"

namespace {

// The port the hardware commands poll, and the hand-over of cards to and from
// a reader behind it.
struct Reader {
  std::unique_ptr<port::ParallelPort> port;
  slot::CardHandover* handover = &slot::NoHandover();
};

// The reader as the command line chooses: real parallel ports where the
// kernel has them (auto), else the simulated card slot, fed from a recording,
// a live input or a reader-writer when one is named. No port, and why not in
// `failure` (German, UTF-8), when the reader cannot be opened.
Reader OpenReader(const cli::ReaderChoice& choice, std::string& failure) {
  // The program's slot keeps to the wall clock while it is idle; tests drive it at full speed.
  auto openSlot = [](std::unique_ptr<slot::CardSource> source) {
    auto opened = std::make_unique<slot::SimulatedCardSlot>(1, std::move(source));
    opened->KeepToWallClock();
    slot::CardHandover* handover = opened.get();
    return Reader{std::move(opened), handover};
  };
  auto slotWith = [&](auto opening) -> Reader {
    if (!opening.source) {
      failure = std::move(opening.failure);
      return {};
    }
    return openSlot(std::move(opening.source));
  };
  switch (choice.kind) {
    case cli::ReaderKind::Auto: {
      // Its slot keeps its own card: nothing to hand over.
      auto router = std::make_unique<platform::PortRouter>();
      router->slot().KeepToWallClock();
      return {std::move(router)};
    }
    case cli::ReaderKind::Sim:
      return openSlot(nullptr);
    case cli::ReaderKind::Wav:
      return slotWith(platform::OpenRecordedSwipe(choice.path, choice.channel, choice.swipe));
    case cli::ReaderKind::Alsa:
      return slotWith(platform::LiveSwipeSource::Open(choice.path));
    case cli::ReaderKind::Msr:
      return slotWith(platform::MsrCardSource::Open(choice.path, choice.track));
  }
  return {};
}

// Runs the analyzer; the terminal is restored when this returns or throws.
int RunAnalyzer(const Reader& reader) {
  kit::TextScreen screen;
  platform::CursesTerminal terminal(screen);
  kit::Console console(screen, terminal);
  model::Session session;
  int code = app::AnalyzerMain(session, {console, screen, *reader.port, *reader.handover});
  terminal.Present();  // the cleared screen stays on terminals without an alternate screen
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const cli::Invocation invocation = cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                         std::getenv("MAGSTRIPE_READER"), {std::cin, std::cout, std::cerr});
  if (invocation.exitCode) return *invocation.exitCode;
  std::string failure;
  const Reader reader = OpenReader(invocation.reader, failure);
  if (!reader.port) {
    std::fprintf(stderr, "magstripe: %s\n", failure.c_str());
    return cli::kExitUsage;  // the same status as a refused --reader
  }
  platform::InstallExitSignalHandlers();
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
