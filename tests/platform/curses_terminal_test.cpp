// The curses backend on pipes instead of a terminal: what it sends, and the
// keys and mouse readings it makes of what it receives.

#include "platform/curses_terminal.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tui/kit/keys.h"
#include "platform/curses_api.h"
#include "support/analyzer_rig.h"
#include "support/pipe_streams.h"

namespace platform {
namespace {

namespace key = kit::key;
using testing_support::PipeStreams;

// A test calls Open before it uses `terminal`. Pipes have no window size, so LINES and COLUMNS
// tell curses how large the terminal is.
class CursesTerminalOnPipes : public ::testing::Test {
 protected:
  ~CursesTerminalOnPipes() override {
    // The terminal goes first, while the locale and the size it was opened with still hold. The
    // process-wide settings are then put back for the next test.
    terminal.reset();
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
  }

  void Open(int cols = 80, int rows = 25, const char* locale = "C.UTF-8", const char* type = "xterm-256color") {
    // Curses takes its character encoding from the locale and its size from the environment when
    // it starts, so both must be set before the terminal is built.
    std::setlocale(LC_ALL, locale);
    ::setenv("COLUMNS", std::to_string(cols).c_str(), 1);
    ::setenv("LINES", std::to_string(rows).c_str(), 1);
    terminal.emplace(screen, pipes.output(), pipes.input(), type);
    terminal->Present();
    // Takes the first drawing out of the pipe, so a later TakeOutput holds only what the test
    // itself caused.
    firstScreen = pipes.TakeOutput();
  }

  // The keys made of typed bytes, all of them read in one go.
  std::vector<int> KeysFor(std::string_view bytes) {
    pipes.Type(bytes);
    // One Idle reads the bytes, and the loop then empties the key queue, so nothing is left for
    // the next call.
    terminal->Idle();
    std::vector<int> keys;
    while (terminal->KeyAvailable()) keys.push_back(terminal->TakeKey());
    return keys;
  }

  testing_support::TempWorkDir dir;
  PipeStreams pipes;
  kit::TextScreen screen;
  // Declared after the pipes and the screen it is built on, so it is also destroyed before them.
  std::optional<CursesTerminal> terminal;
  std::string firstScreen;
};

TEST_F(CursesTerminalOnPipes, AKeyThatChangesOneLabelSendsLittleAndNoChangeSendsNothing) {
  Open();
  // A screen as full as the main screen: a frame, rows of text in several
  // colours, and a key bar whose one label a key toggles.
  screen.frameChars = {0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA};
  screen.DrawFrame(1, 1, 80, 3, 0x1D, 0x1D, "Magnetkarten-Analyzer");
  for (int row = 4; row <= 25; ++row)
    screen.WriteAt(std::string(80, static_cast<char>('0' + row % 2)), row, 1, static_cast<uint8_t>(0x1F + row % 3));
  screen.WriteAt("PosLog", 17, 51, 0x3C);
  terminal->Present();
  // The yardstick for the sizes below: the bytes of a whole screen.
  std::string full = pipes.TakeOutput();
  EXPECT_NE(full.find("Magnetkarten-Analyzer"), std::string::npos);
  EXPECT_NE(full.find("╔═"), std::string::npos);

  screen.WriteAt("NegLog", 17, 51, 0x39);
  terminal->Present();
  std::string toggled = pipes.TakeOutput();
  EXPECT_NE(toggled.find("NegLog"), std::string::npos);
  EXPECT_EQ(toggled.find("Magnetkarten"), std::string::npos);
  // Six changed cells must cost less than a tenth of the full screen.
  EXPECT_LT(toggled.size() * 10, full.size()) << toggled.size() << " of " << full.size();

  terminal->Present();
  EXPECT_EQ(pipes.TakeOutput(), "");

  // Nothing has changed since the last Present, so whatever comes now is due to Repaint.
  terminal->Repaint();
  terminal->Present();
  std::string again = pipes.TakeOutput();
  EXPECT_NE(again.find("Magnetkarten-Analyzer"), std::string::npos);
  // More than half is enough, as curses may choose shorter sequences the second time.
  EXPECT_GT(again.size() * 2, full.size());
}

TEST_F(CursesTerminalOnPipes, WithoutUtf8FramesAreLineDrawingAndTextIsAscii) {
  Open(80, 25, "C");
  // The literal is split before the e, which would otherwise be read as another hex digit of \xe1.
  screen.DrawFrame(1, 1, 80, 3, 0x1D, 0x1D, "Gr\x94\xe1""e");  // "Größe" in CP437
  terminal->Present();
  std::string out = pipes.TakeOutput();
  EXPECT_NE(out.find("\033(0"), std::string::npos);  // into the line-drawing set
  // Without UTF-8 the ö becomes o and the ß a single s, so the text keeps its width.
  EXPECT_NE(out.find("Grose"), std::string::npos);
  // The cast matters where char is signed: bytes from 0x80 on would be negative and pass.
  for (char c : out) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "a byte beyond ASCII";
}

TEST_F(CursesTerminalOnPipes, RingsTheScreensBellsAndShowsTheCursorOnlyWhenAsked) {
  Open();
  screen.WriteText("\a");
  terminal->Present();
  EXPECT_NE(pipes.TakeOutput().find('\a'), std::string::npos);

  screen.SetWindow(10, 5, 40, 6);
  screen.CursorTo(3, 2);
  screen.cursorVisible = true;
  terminal->Present();
  std::string shown = pipes.TakeOutput();
  EXPECT_NE(shown.find("\033[?25h"), std::string::npos);
  // The cursor's place counts within the window: column 10 + 3 - 1 = 12, row 5 + 2 - 1 = 6. The
  // sequence names the row first.
  EXPECT_NE(shown.find("\033[6;12H"), std::string::npos) << shown;

  screen.cursorVisible = false;
  terminal->Present();
  EXPECT_NE(pipes.TakeOutput().find("\033[?25l"), std::string::npos);
}

TEST_F(CursesTerminalOnPipes, TypedBytesBecomeDosKeyCodes) {
  Open();
  struct Case {
    std::string bytes;
    std::vector<int> keys;
  };
  // Backspace arrives as 0x7F or 0x08 and Enter as CR or LF, and each pair gives one code. Letters
  // beyond ASCII come as UTF-8 and leave as their CP437 byte, ä as 0x84.
  const Case cases[] = {
      {"\033[18~", {key::Extended(key::kF7)}},
      {"\033OP\033[21~", {key::Extended(key::kF1), key::Extended(key::kF10)}},
      {"\033OH\033OF", {key::Extended(key::kHome), key::Extended(key::kEnd)}},
      {"\033[5~\033[6~\033[2~\033[3~",
       {key::Extended(key::kPgUp), key::Extended(key::kPgDn), key::Extended(key::kIns), key::Extended(key::kDel)}},
      {"\033[1;5D\033[1;5C", {key::Extended(key::kCtrlLeft), key::Extended(key::kCtrlRight)}},
      {"\033[1;5H\033[1;5F", {key::Extended(key::kCtrlHome), key::Extended(key::kCtrlEnd)}},
      {"\033Od\033[8^", {key::Extended(key::kCtrlLeft), key::Extended(key::kCtrlEnd)}},  // rxvt's
      {"\033[1~\033[4~\033[7~\033[8~",  // unknown to this entry, sent inside tmux
       {key::Extended(key::kHome), key::Extended(key::kEnd), key::Extended(key::kHome), key::Extended(key::kEnd)}},
      {"\x7f\b\r\n", {8, 8, 13, 13}},
      {"\x03\x14", {3, 20}},
      {"a\xc3\xa4\xc3\x9f", {'a', 0x84, 0xE1}},
      {"\033", {27}},  // alone: Esc after the short escape delay
  };
  // The cases share one terminal, so a key or half a sequence left over from one would show up in
  // the next.
  for (const Case& c : cases) EXPECT_EQ(KeysFor(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

TEST_F(CursesTerminalOnPipes, CtrlCursorKeysAreKnownAlsoWhereTheTerminfoEntryLacksThem) {
  Open(80, 25, "C.UTF-8", "screen");  // its entry names no Ctrl-cursor keys
  // The 5 after the semicolon is how xterm marks Ctrl.
  EXPECT_EQ(KeysFor("\033[1;5D\033[1;5C\033[1;5H\033[1;5F"),
            (std::vector<int>{key::Extended(key::kCtrlLeft), key::Extended(key::kCtrlRight),
                              key::Extended(key::kCtrlHome), key::Extended(key::kCtrlEnd)}));
  // The same keys in rxvt's form, with a small letter or a closing ^.
  EXPECT_EQ(KeysFor("\033Oc\033[7^"),
            (std::vector<int>{key::Extended(key::kCtrlRight), key::Extended(key::kCtrlHome)}));
}

TEST_F(CursesTerminalOnPipes, CharacterMissingFromTheCodePageIsDroppedWithABeep) {
  Open();
  // The euro sign has no place in CP437, but the b typed right after it must still arrive. The
  // literal is split because b is a hex digit.
  EXPECT_EQ(KeysFor("\xe2\x82\xac" "b"), std::vector<int>{'b'});  // the euro sign
  // No Present is called, so the bell goes out while the input is read.
  EXPECT_NE(pipes.TakeOutput().find('\a'), std::string::npos);
}

TEST_F(CursesTerminalOnPipes, MouseButtonsFollowPressAndReleaseAndAQuickClickIsNotLost) {
  Open();
  EXPECT_EQ(terminal->MouseButtons(), 0);
  // The mouse report gives button, column and row; a final M means pressed, a final m released.
  pipes.Type("\033[<0;10;5M");  // left pressed at column 10, row 5
  terminal->Idle();
  EXPECT_EQ(terminal->MouseButtons(), 1);
  EXPECT_EQ(terminal->MouseButtons(), 1);  // asking consumes nothing
  kit::MouseReading r = terminal->ReadMouse();
  EXPECT_EQ(r.buttons, 1);
  EXPECT_EQ(r.col, 10);
  EXPECT_EQ(r.row, 5);
  pipes.Type("\033[<0;12;6m");  // released, moved on
  // No Idle comes before this, so ReadMouse has to fetch the waiting report itself.
  r = terminal->ReadMouse();
  EXPECT_EQ(r.buttons, 0);
  EXPECT_EQ(r.col, 12);
  EXPECT_EQ(r.row, 6);

  pipes.Type("\033[<0;20;17M\033[<0;20;17m");  // press and release in one read
  terminal->Idle();
  // The button is already up again, but the press stays visible until ReadMouse has handed it out
  // once; the release follows with the next reading. Without this a click that falls between two
  // readings would vanish.
  EXPECT_EQ(terminal->MouseButtons(), 1);
  EXPECT_EQ(terminal->ReadMouse().buttons, 1);
  r = terminal->ReadMouse();
  EXPECT_EQ(r.buttons, 0);
  EXPECT_EQ(r.col, 20);
  EXPECT_EQ(r.row, 17);
  EXPECT_EQ(terminal->MouseButtons(), 0);
}

TEST_F(CursesTerminalOnPipes, TooSmallShowsTheNoticeAndDropsKeysButCtrlC) {
  Open(60, 20);
  EXPECT_NE(firstScreen.find("Bitte das Terminal auf mindestens 80 × 25 Zeichen"), std::string::npos);
  // The program may go on writing behind the notice. The text stays in the screen and appears once
  // there is room.
  screen.WriteText("Hallo");
  terminal->Present();
  EXPECT_EQ(pipes.TakeOutput().find("Hallo"), std::string::npos);

  EXPECT_TRUE(KeysFor("ab").empty());
  EXPECT_EQ(KeysFor("\x03"), std::vector<int>{key::kCtrlC});  // the way out stays open

  EXPECT_TRUE(KeysFor("cd").empty());
  resizeterm(kit::kScreenRows, kit::kScreenCols);  // the terminal grows: the screen is back
  // No new bytes: the call just lets Idle notice the new size. The c and d typed at the notice
  // must not turn up now.
  EXPECT_TRUE(KeysFor("").empty()) << "keys typed behind the notice act after it";
  EXPECT_NE(pipes.TakeOutput().find("Hallo"), std::string::npos);
  EXPECT_EQ(KeysFor("e"), std::vector<int>{'e'});
}

TEST_F(CursesTerminalOnPipes, InputAtItsEndEndsTheWaitInsteadOfSpinning) {
  Open();
  pipes.EndInput();
  // Several rounds are allowed, as it need not be the first Idle that throws. Without the
  // exception a caller waiting for a key would loop for good.
  EXPECT_THROW(
      {
        for (int i = 0; i < 1000; ++i) terminal->Idle();
      },
      std::runtime_error);
}

TEST(CursesTerminal, UnknownTerminalTypeIsAnErrorNotACrash) {
  PipeStreams pipes;
  kit::TextScreen screen;
  EXPECT_THROW(CursesTerminal(screen, pipes.output(), pipes.input(), "no-such-terminal-type"), std::runtime_error);
}

TEST(CursesTerminal, TerminalThatCannotPlaceTheCursorIsRefused) {
  PipeStreams pipes;
  kit::TextScreen screen;
  // Caught by hand because EXPECT_THROW would not compare the message.
  try {
    // Unlike the type in the test above, "dumb" has a terminfo entry, but one that cannot move the
    // cursor.
    CursesTerminal terminal(screen, pipes.output(), pipes.input(), "dumb");
    ADD_FAILURE() << "a dumb terminal was taken";
  } catch (const std::runtime_error& refusal) {
    EXPECT_STREQ(refusal.what(), "Terminaltyp ohne Cursorpositionierung: dumb");
  }
}

}  // namespace
}  // namespace platform
