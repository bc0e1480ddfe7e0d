/*
 * Follows the file picker from its parts to the whole: matching a mask, listing a directory,
 * turning an entry into display text and a path, and then complete runs with scripted keys. The
 * files are real ones in a temporary directory. The listing functions get that directory as an
 * argument, while PickFile gets none and starts in the current directory, which is the same place.
 * Names are UTF-8 on disk and in results, but CP437 on the screen and in typed keys.
 */
#include "tui/kit/pick_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tui/kit/keys.h"
#include "support/analyzer_rig.h"
#include "support/headless_terminal.h"

namespace {

namespace fs = std::filesystem;
namespace key = kit::key;
using testing_support::HeadlessTerminal;
using testing_support::TempWorkDir;

// Item and highlight differ, so the attribute of a cell tells whether its entry is the highlighted
// one.
constexpr kit::PickColours kColours = {.item = 0x1F, .frame = 0x1D, .header = 0x1D, .highlight = 0x3E};
// With this attribute mask directories and names starting with a dot are both listed.
// kit::kAttrDirectory alone leaves the dot names out but keeps "..", and 0 leaves out directories
// as well.
constexpr int kAll = 63;

// The stream is a temporary, so the file is written and closed before the function returns and a
// listing right after it sees the file.
void Touch(const fs::path& p) { std::ofstream(p) << "x"; }

// The mask has to cover the whole name. A star may stand for nothing, so "*.DAT" takes ".dat",
// while ? needs exactly one character. In "A*B*C" against "axxbyyc" the stars take "xx" and "yy";
// without the final c there is no match.
TEST(MaskMatches, DosWildcardsRegardlessOfCase) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.DAT", "CARD.DAT", true},   {"*.DAT", "card.dat", true},    {"*.DAT", "Karte.Dat", true},
      {"*.DAT", "card.dat.bak", false}, {"*.DAT", "card.data", false}, {"*.DAT", "carddat", false},
      {"*.DAT", ".dat", true},       {"?.DAT", "a.dat", true},       {"?.DAT", "ab.dat", false},
      {"*", "anything", true},       {"A*B*C", "axxbyyc", true},     {"A*B*C", "axxbyy", false},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::MaskMatches(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

class PickFileDir : public ::testing::Test {
 protected:
  // Runs before each test of the fixture on a fresh directory. The names mix upper and lower case
  // so that sorting by plain byte values would show: it would put "C.Dat" before "a.dat".
  void SetUp() override {
    const fs::path& d = dir.path();
    fs::create_directory(d / "sub");
    fs::create_directory(d / "Alpha");
    fs::create_directory(d / ".hidden");
    for (const char* name : {"b.DAT", "a.dat", "C.Dat", "notes.txt", ".h.dat"}) Touch(d / name);
    // Lies one level down and must not appear in a listing of the parent; the picker reaches it by
    // opening "sub".
    Touch(d / "sub" / "Inner.Dat");
  }
  TempWorkDir dir;
};

std::vector<kit::FileEntry> Dirs(std::initializer_list<const char*> names) {
  std::vector<kit::FileEntry> out;
  for (const char* n : names) out.push_back({n, true});
  return out;
}

TEST_F(PickFileDir, ListsDirectoriesThenMatchingFilesEachSortedAsOnDisk) {
  auto all = kit::ListDirectory(dir.path(), "*.DAT", kAll);
  ASSERT_TRUE(all);
  // ".." comes first, before the other directories, and directories come before files whatever
  // their names.
  std::vector<kit::FileEntry> expected = Dirs({"..", ".hidden", "Alpha", "sub"});
  for (const char* f : {".h.dat", "a.dat", "b.DAT", "C.Dat"}) expected.push_back({f, false});
  EXPECT_EQ(*all, expected);

  auto visible = kit::ListDirectory(dir.path(), "*.DAT", kit::kAttrDirectory);
  expected = Dirs({"..", "Alpha", "sub"});
  for (const char* f : {"a.dat", "b.DAT", "C.Dat"}) expected.push_back({f, false});
  EXPECT_EQ(*visible, expected);

  // Without the directory attribute even ".." is missing.
  auto filesOnly = kit::ListDirectory(dir.path(), "*.txt", 0);
  EXPECT_EQ(*filesOnly, (std::vector<kit::FileEntry>{{"notes.txt", false}}));

  // A directory that cannot be listed gives no result at all, which differs from an empty list for
  // one without matches.
  EXPECT_FALSE(kit::ListDirectory(dir.path() / "missing", "*.DAT", kAll));
  auto root = kit::ListDirectory("/", "*.no-such-extension", kit::kAttrDirectory);
  ASSERT_TRUE(root);
  // The root has no parent and so no ".." entry. What else it holds depends on the machine, so the
  // test looks no further than the front.
  EXPECT_TRUE(root->empty() || root->front().name != "..");
}

TEST_F(PickFileDir, EntryTextAndPath) {
  EXPECT_EQ(kit::EntryText({"sub", true}), "sub/");
  EXPECT_EQ(kit::EntryText({"Karte.dat", false}), "Karte.dat");
  EXPECT_EQ(kit::EntryText({"Prüfung.dat", false}), "Pr\x81" "fung.dat");  // shown in CP437
  // Going up yields the parent itself, not a path with ".." at its end, so paths do not grow while
  // the user moves about.
  EXPECT_EQ(kit::EntryPath(dir.path(), {"..", true}), dir.path().parent_path());
  EXPECT_EQ(kit::EntryPath(dir.path(), {"C.Dat", false}), dir.path() / "C.Dat");
}

struct PickerRig {
  kit::TextScreen screen;
  HeadlessTerminal terminal;
  kit::Console console{screen, terminal};
  kit::PickListState state;
  // Not empty at the start, so that the tests can see Esc and the no-room result clear it.
  std::string name = "CARD.DAT";

  kit::PickFileResult Run(int leftCol = 18) {
    return kit::PickFile(console, state, "*.DAT", kAll, {leftCol, 6, 16, 3}, kColours, name);
  }
};

TEST_F(PickFileDir, EnterOnADirectoryOpensItAndOnAFileReturnsItsPathInItsRealCase) {
  PickerRig rig;
  // Starts on the first file; "su" finds the directory, Enter opens it, the
  // highlight is on its only file, Enter chooses it.
  rig.terminal.Type("su\r\r");
  EXPECT_EQ(rig.Run(), kit::PickFileResult::kListed);
  EXPECT_EQ(rig.name, (dir.path() / "sub" / "Inner.Dat").string());
  EXPECT_EQ(fs::current_path(), dir.path());  // the process stays where it was

  PickerRig up;
  up.terminal.Type("su\r");  // into sub
  // On entering a directory the highlight stands on the first file, so Home is needed to reach
  // "..".
  up.terminal.Extended(key::kHome);
  up.terminal.Type("\r");  // ".." back up
  up.terminal.Type("\r");  // the first file there
  EXPECT_EQ(up.Run(), kit::PickFileResult::kListed);
  // The mask includes dot names, which makes ".h.dat" the first file in the sorted list.
  EXPECT_EQ(up.name, (dir.path() / ".h.dat").string());
}

TEST_F(PickFileDir, EscEmptiesTheNameAndNoRoomIsAResult) {
  PickerRig rig;
  rig.terminal.Key(key::kEsc);
  // Esc is reported as kListed too; the empty name is what tells a caller that nothing was chosen.
  EXPECT_EQ(rig.Run(), kit::PickFileResult::kListed);
  EXPECT_EQ(rig.name, "");

  PickerRig tooWide;
  // No keys are queued for this rig: at column 70 the window does not fit, and the result has to
  // come before a key is read.
  EXPECT_EQ(tooWide.Run(70), kit::kPickFileNoWindow);
  EXPECT_EQ(tooWide.name, "");
}

// Keeps the screen as the picker showed it when it took its first key.
class FirstKeyTerminal : public HeadlessTerminal {
 public:
  explicit FirstKeyTerminal(const kit::TextScreen& s) : screen_(s) {}
  int TakeKey() override {
    if (!seen) {
      seen = true;
      // A copy, because the live screen goes on changing after this key; the flag keeps later keys
      // from replacing it.
      first = screen_;
    }
    return HeadlessTerminal::TakeKey();
  }
  bool seen = false;
  kit::TextScreen first;

 private:
  const kit::TextScreen& screen_;
};

TEST(PickFile, ThreeNameColumnsAtTheGivenPlaceAndFewerForLongNames) {
  TempWorkDir dir;
  for (const char* n : {"a.dat", "b.dat", "c.dat", "d.dat"}) Touch(dir.path() / n);
  {
    kit::TextScreen screen;
    FirstKeyTerminal terminal(screen);
    kit::Console console(screen, terminal);
    kit::PickListState state;
    std::string name;
    terminal.Key(key::kEsc);
    kit::PickFile(console, state, "*.DAT", kAll, {18, 6, 16, 3}, kColours, name);
    const kit::TextScreen& s = terminal.first;
    EXPECT_EQ(s.At(18, 6).ch, 0xC9);
    // Three columns of 15 cells make 45, and the frame adds one on either side, so the box spans
    // columns 18 to 64.
    EXPECT_EQ(s.At(64, 6).ch, 0xBB);
    EXPECT_EQ(s.RowText(6).substr(37, 7), " *.DAT ");
    // "../" "a.dat" "b.dat" / "c.dat" "d.dat": two rows, the first file highlighted.
    EXPECT_EQ(s.RowText(7).substr(18, 45), "../            a.dat          b.dat          ");
    EXPECT_EQ(s.RowText(8).substr(18, 30), "c.dat          d.dat          ");
    EXPECT_EQ(s.At(19, 7).attr, 0x1F);
    // Column 34 is 19 + 15, the start of the second name column, where "a.dat" stands behind
    // "../".
    EXPECT_EQ(s.At(34, 7).attr, 0x3E);
    EXPECT_EQ(s.At(18, 9).ch, 0xC8);
  }
  // Sorts before "a.dat", since '-' comes before '.', and so takes the place beside "../" in the
  // first row.
  Touch(dir.path() / "a-long-file-name.dat");
  {
    kit::TextScreen screen;
    FirstKeyTerminal terminal(screen);
    kit::Console console(screen, terminal);
    kit::PickListState state;
    std::string name;
    terminal.Key(key::kEsc);
    kit::PickFile(console, state, "*.DAT", kAll, {18, 6, 16, 3}, kColours, name);
    // 20 characters: two columns of 22 cells keep it whole.
    EXPECT_EQ(terminal.first.RowText(7).substr(18, 44), "../                   a-long-file-name.dat  ");
  }
}

TEST(PickFile, TypeAheadFindsLettersAboveAsciiRegardlessOfCase) {
  TempWorkDir dir;
  for (const char* n : {"a.dat", "b.dat", "Äpfel.dat", "éclair.dat", "Öl.dat"}) Touch(dir.path() / n);
  struct Case {
    const char* typed;  // CP437, as the terminal hands the keys over
    const char* chosen;
  };
  // The typed bytes are CP437 and the names UTF-8, so a match needs both brought to one character
  // set and one case. In "\x84p" the escape ends before the p, which is no hex digit.
  const Case cases[] = {
      {"\x8E", "Äpfel.dat"},   // Ä
      {"\x84p", "Äpfel.dat"},  // äp
      {"\x90", "éclair.dat"},  // É
      {"\x94", "Öl.dat"},      // ö
  };
  for (const Case& c : cases) {
    // A new rig per case starts again on the first file and with no characters collected from the
    // case before.
    PickerRig rig;
    rig.terminal.Type(std::string(c.typed) + "\r");
    EXPECT_EQ(rig.Run(), kit::PickFileResult::kListed);
    EXPECT_EQ(fs::path(rig.name).filename(), c.chosen) << c.typed;
  }
}

}  // namespace
