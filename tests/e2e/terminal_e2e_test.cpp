// The built program in tmux: what the terminal shows, the keys it takes and
// how it leaves the terminal on every way out.

#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <chrono>
#include <thread>
#include <fstream>
#include <iterator>
#include <regex>

#include "e2e/captured_screen.h"
#include "e2e/tmux_session.h"
#include "tui/kit/cp437.h"
#include "tui/kit/keys.h"
#include "support/analyzer_rig.h"
#include "support/case_name.h"

namespace e2e {
namespace {

// The status line of the start screen, 80 columns.
const std::string kStatusLine =
    "Buff: 0  Bits: 250 Start: 0   Ende: 0   Zeichen: 0   CRC: $00 BPI: 75   0 " + std::string(6, ' ');

// DOS colour numbers in ANSI order, written out here independently of the backend.
int Ansi(int dosColour) {
  constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[dosColour & 7] + (dosColour & 8);
}

struct Colours {
  int foreground, background;
};
Colours ColoursOf(const CapturedCell& cell) { return {cell.foreground, cell.background}; }
bool operator==(Colours a, Colours b) { return a.foreground == b.foreground && a.background == b.background; }
std::ostream& operator<<(std::ostream& out, Colours c) { return out << c.foreground << " on " << c.background; }

// What the terminal looks like once the program ended: the shell's normal
// screen, cursor shown, no mouse reporting, keypad in normal mode.
constexpr const char* kRestoredFlags = "#{alternate_on}#{cursor_flag}#{mouse_any_flag}#{keypad_cursor_flag}";
constexpr const char* kRestored = "0100";

class TerminalEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }

  void StartAndWaitForScreen(const PaneSetup& setup = {}) {
    tmux.Start(setup);
    ASSERT_TRUE(tmux.WaitForText("Buff: 0")) << tmux.Capture();
  }

  CapturedScreen Screen() { return CapturedScreen(tmux.Capture(true)); }

  TmuxSession tmux;
};

TEST_F(TerminalEndToEnd, StartScreenShowsEveryCellWithItsGlyphAndColours) {
  StartAndWaitForScreen();
  CapturedScreen shown = Screen();

  // The same start on the headless terminal: the screen the program holds.
  testing_support::AnalyzerRig rig;
  ASSERT_EQ(rig.Run(), -1);
  int mismatches = 0;
  for (int row = 1; row <= kit::kScreenRows; ++row) {
    for (int col = 1; col <= kit::kScreenCols; ++col) {
      const kit::Cell& cell = rig.screen.At(col, row);
      CapturedCell seen = shown.At(col, row);
      Colours expected{Ansi(cell.attr & 0x0F), Ansi((cell.attr >> 4) & 0x07)};
      if (seen.glyph == kit::Cp437ToUtf8(std::string(1, static_cast<char>(cell.ch))) &&
          ColoursOf(seen) == expected && !seen.bold)
        continue;
      if (++mismatches <= 5)
        ADD_FAILURE() << "cell " << col << "," << row << ": '" << seen.glyph << "' " << ColoursOf(seen)
                      << (seen.bold ? " bold" : "") << ", expected '"
                      << kit::Cp437ToUtf8(std::string(1, static_cast<char>(cell.ch))) << "' " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0);

  EXPECT_EQ(shown.Row(1), "╔" + [] { std::string s; for (int i = 0; i < 28; ++i) s += "═"; return s; }() +
                              "Magnetkarten-Analyzer" +
                              [] { std::string s; for (int i = 0; i < 29; ++i) s += "═"; return s; }() + "╗");
  EXPECT_EQ(shown.At(1, 2).glyph, "║");
  EXPECT_EQ(shown.At(80, 2).glyph, "║");
  EXPECT_EQ(shown.Row(2).substr(3, 40), "< > ^ v Home End Del PgUp PgDwn F1...F10") << shown.Row(2);
  EXPECT_EQ(shown.Row(4), "0----5----0----5----0----5----0----5----0----5----0----5----0----5----0----5----");
  EXPECT_EQ(shown.Row(25), kStatusLine);
  EXPECT_EQ(ColoursOf(shown.At(30, 1)), (Colours{13, 4}));  // title: light magenta on blue
  EXPECT_EQ(ColoursOf(shown.At(3, 5)), (Colours{15, 6}));   // decode window: white on cyan
  EXPECT_EQ(ColoursOf(shown.At(6, 5)), (Colours{15, 4}));   // bit field: white on blue
  EXPECT_EQ(ColoursOf(shown.At(51, 17)), (Colours{9, 6}));  // "PosLog": light red on cyan
  EXPECT_EQ(ColoursOf(shown.At(1, 25)), (Colours{4, 7}));   // status line: blue on light grey
}

TEST_F(TerminalEndToEnd, F7TogglesPosLogToNegLogWithItsColours) {
  StartAndWaitForScreen();
  tmux.SendKeys({"F7"});
  ASSERT_TRUE(tmux.WaitForText("NegLog")) << tmux.Capture();
  CapturedScreen shown = Screen();
  for (int col = 51; col <= 56; ++col) EXPECT_EQ(ColoursOf(shown.At(col, 17)), (Colours{12, 6})) << col;
  EXPECT_NE(shown.Row(25).find("   65 "), std::string::npos) << shown.Row(25);  // the scan code of F7

  tmux.SendKeys({"F7"});
  ASSERT_TRUE(tmux.WaitForText("PosLog")) << tmux.Capture();
  EXPECT_EQ(ColoursOf(Screen().At(51, 17)), (Colours{9, 6}));
}

TEST_F(TerminalEndToEnd, QEndsWithCodeZeroAndRestoresTheTerminal) {
  StartAndWaitForScreen();
  EXPECT_EQ(tmux.Format("#{alternate_on}#{mouse_any_flag}"), "11");  // what is to be undone
  tmux.SendKeys({"q"});
  EXPECT_EQ(tmux.WaitForExit(), 0) << tmux.Capture();
  EXPECT_EQ(tmux.Format(kRestoredFlags), kRestored);
  EXPECT_EQ(tmux.Capture().find("Magnetkarten-Analyzer"), std::string::npos);
}

TEST_F(TerminalEndToEnd, CtrlCEndsWithCode255AndShowsTheCaret) {
  StartAndWaitForScreen();
  tmux.SendKeys({"C-c"});
  EXPECT_EQ(tmux.WaitForExit(), 255) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("^C\nexit=255"), std::string::npos) << tmux.Capture();
  EXPECT_EQ(tmux.Format(kRestoredFlags), kRestored);
}

// The status line ends with the code of the last pass: the scan code of a
// function or cursor key, the CP437 code of a typed character. Only keys whose
// codes start no dialog or editor: Ctrl-Left, Ctrl-Right and Ctrl-Home have the
// codes of "s", "t" and "w" (the pipe tests cover them).
class TerminalKeys : public TerminalEndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(TerminalKeys, ArriveAsDosCodes) {
  StartAndWaitForScreen({.terminalType = GetParam()});
  struct Case {
    std::vector<std::string> keys;  // for send-keys
    int code;
  };
  const Case cases[] = {
      {{"F6"}, 64},     {{"F8"}, 66},     {{"F9"}, 67},       {{"F10"}, 68},    {{"Home"}, 71},
      {{"Up"}, 72},     {{"Left"}, 75},   {{"Right"}, 77},    {{"End"}, 79},    {{"Down"}, 80},
      {{"IC"}, 82},     {{"DC"}, 83},     {{"C-End"}, 117},   {{"BSpace"}, 8},  {{"Escape"}, 27},
      {{"C-t"}, 20},    {{"-l", "ä"}, 132}, {{"-l", "ß"}, 225}, {{"y"}, 121},
  };
  for (const Case& c : cases) {
    tmux.SendKeys(c.keys);
    std::string expected = "BPI: 75   " + std::to_string(c.code) + "\n";  // the line's end
    EXPECT_TRUE(tmux.WaitForText(expected)) << c.keys.back() << "\n" << Screen().Row(25);
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCtrlCursorKeysInTerminfo, TerminalKeys,
                         ::testing::Values("tmux-256color", "screen"),
                         [](const auto& param) { return testing_support::CaseName(param.param); });

struct SignalCase {
  int signalNumber;
  int exitCode;  // as the shell reports it
};

class TerminalSignal : public TerminalEndToEnd, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(TerminalSignal, RestoresTheTerminalAndEndsWithTheSignalsCode) {
  StartAndWaitForScreen();
  pid_t program = tmux.ProgramPid();
  ASSERT_GT(program, 0);
  ASSERT_EQ(::kill(program, GetParam().signalNumber), 0);
  EXPECT_EQ(tmux.WaitForExit(), GetParam().exitCode) << tmux.Capture();
  EXPECT_EQ(tmux.Format(kRestoredFlags), kRestored);
}

void PrintTo(const SignalCase& c, std::ostream* out) { *out << "SIG" << sigabbrev_np(c.signalNumber); }
INSTANTIATE_TEST_SUITE_P(EndingAndCrashSignals, TerminalSignal,
                         ::testing::Values(SignalCase{SIGTERM, 128 + SIGTERM}, SignalCase{SIGHUP, 128 + SIGHUP},
                                           SignalCase{SIGSEGV, 128 + SIGSEGV}, SignalCase{SIGABRT, 128 + SIGABRT}),
                         [](const auto& param) { return testing::PrintToString(param.param); });

TEST_F(TerminalEndToEnd, ShortSettingsFileEndsWithRuntimeError100AndStaysUntouched) {
  std::string shortFile(60, '\x01');
  std::ofstream(tmux.dir() / "VORNIK.INI", std::ios::binary) << shortFile;
  tmux.Start();
  EXPECT_EQ(tmux.WaitForExit(), 100) << tmux.Capture();
  EXPECT_TRUE(std::regex_search(tmux.Capture(), std::regex(R"(Runtime error 100 at \S+\.\nexit=100)")))
      << tmux.Capture();
  EXPECT_EQ(tmux.Format(kRestoredFlags), kRestored);
  std::ifstream file(tmux.dir() / "VORNIK.INI", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), shortFile);
}

TEST_F(TerminalEndToEnd, SmallTerminalShowsTheNoticeUntilEnlargedAndDropsTheKeysTypedMeanwhile) {
  tmux.Start({.cols = 60, .rows = 20});
  ASSERT_TRUE(tmux.WaitForText("Bitte das Terminal auf mindestens 80 × 25")) << tmux.Capture();
  EXPECT_EQ(tmux.Capture().find("Magnetkarten"), std::string::npos);
  tmux.SendKeys({"F7"});
  // Time for the program to read the key before the terminal grows.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(tmux.WaitForText("Bitte")) << tmux.Capture();  // still the notice

  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForText("Magnetkarten")) << tmux.Capture();
  CapturedScreen shown = Screen();
  EXPECT_EQ(shown.At(1, 1).glyph, "╔");
  EXPECT_EQ(tmux.Capture().find("Bitte"), std::string::npos);
  EXPECT_EQ(tmux.Capture().find("NegLog"), std::string::npos) << "F7 typed behind the notice acted";

  tmux.SendKeys({"F7"});  // on the full screen it acts
  ASSERT_TRUE(tmux.WaitForText("NegLog")) << tmux.Capture();
  EXPECT_NE(Screen().Row(25).find("BPI: 75   65 "), std::string::npos) << Screen().Row(25);
}

TEST_F(TerminalEndToEnd, LargerTerminalShowsTheScreenAtTheTopLeft) {
  StartAndWaitForScreen({.cols = 100, .rows = 30});
  CapturedScreen shown = Screen();
  EXPECT_EQ(shown.At(1, 1).glyph, "╔");
  EXPECT_EQ(shown.At(80, 3).glyph, "╝");
  EXPECT_EQ(shown.Row(25).substr(0, 4), "Buff");
  EXPECT_EQ(shown.At(90, 10).glyph, " ");
  EXPECT_EQ(ColoursOf(shown.At(90, 10)), (Colours{-1, -1}));
}

TEST_F(TerminalEndToEnd, CLocaleShowsLineDrawingAndPlainLetters) {
  StartAndWaitForScreen({.locale = "C"});
  CapturedScreen shown = Screen();
  EXPECT_EQ(shown.At(1, 1).glyph, "┌");
  EXPECT_EQ(shown.At(2, 1).glyph, "─");
  EXPECT_EQ(shown.At(1, 2).glyph, "│");
  EXPECT_EQ(shown.Row(1).substr(29 * 3, 21), "Magnetkarten-Analyzer");
  EXPECT_EQ(shown.Row(25), kStatusLine);
}

TEST_F(TerminalEndToEnd, EightColourTerminalShowsBrightForegroundsBold) {
  StartAndWaitForScreen({.terminalType = "screen"});
  CapturedScreen shown = Screen();
  CapturedCell title = shown.At(30, 1);
  EXPECT_EQ(ColoursOf(title), (Colours{5, 4}));  // magenta on blue ...
  EXPECT_TRUE(title.bold);                       // ... bold for light magenta
  CapturedCell ruler = shown.At(1, 4);
  EXPECT_EQ(ColoursOf(ruler), (Colours{4, 7}));
  EXPECT_FALSE(ruler.bold);
}

}  // namespace
}  // namespace e2e
