/*
 * Runs the program inside the test process on scripted keys, either whole or one main-loop pass at
 * a time. The end of the script arrives as an exception, which Run and Press turn into return
 * values.
 */
#include "support/analyzer_rig.h"

#include <unistd.h>

#include <cstdlib>

#include "tui/app/analyzer_main.h"
#include "tui/kit/cp437.h"
#include "tui/kit/program_exit.h"

namespace testing_support {

TempWorkDir::TempWorkDir() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "magstripe-test-XXXXXX").string();
  // mkdtemp fills in the X characters in place, so pattern holds the real name only afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

TempWorkDir::~TempWorkDir() {
  std::error_code ignored;
  // The directory is left before it is removed, and errors are swallowed because a destructor must
  // not throw.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

int AnalyzerRig::Run() {
  try {
    return app::AnalyzerMain(session, io);
  } catch (const ScriptExhausted&) {
    return -1;
  } catch (const kit::ProgramExit& e) {
    return e.code;
  }
}

void AnalyzerRig::Start() { app::StartUp(session, io); }

uint8_t AnalyzerRig::Press(std::string_view keys) {
  terminal.Type(keys);
  // Passes until the program waits for input that the script no longer has:
  // the screen is then what the user sees while the program waits.
  uint8_t ended = 0;
  try {
    // A pass that throws assigns nothing, so ended keeps the last finished pass's key.
    for (;;) ended = app::MainLoopPass(session, io);
  } catch (const ScriptExhausted&) {
  }
  return ended;
}

std::string AnalyzerRig::Row(int row) const { return kit::Cp437ToUtf8(screen.RowText(row)); }

int AnalyzerRig::UniformAttr(int row, int col1, int col2) const {
  int attr = screen.At(col1, row).attr;
  for (int c = col1; c <= col2; ++c)
    if (screen.At(c, row).attr != attr) return -1;
  return attr;
}

}  // namespace testing_support
