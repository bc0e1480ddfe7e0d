/*
 * Runs the comment editor on a table of key sequences and checks what ends up in the record. A
 * table row sets the old comment, sends k and its keys through the main loop and compares the
 * result. Two further tests look at the screen, one as the editor leaves it, the other after the
 * redraw. The comment is held as code page 437 bytes, while screen rows are compared as UTF-8.
 */
#include "tui/commands/comment_editor.h"

#include <gtest/gtest.h>

#include <cctype>

#include "support/edit_rig.h"
#include "support/case_name.h"
#include "tui/kit/keys.h"

namespace {

namespace key = kit::key;
using testing_support::EditRig;

struct CommentCase {
  const char* what;
  std::string before;
  std::vector<int> keys;  // codes; an extended key as key::Extended(scan)
  std::string after;
};

std::vector<int> Typed(std::string_view text) {
  std::vector<int> codes;
  // A plain char may be signed, and 0x81 would then become the key code -127.
  for (char c : text) codes.push_back(static_cast<uint8_t>(c));
  return codes;
}
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Must stand above kCases, which copies it during initialisation in order of definition.
const std::string k80(80, 'x');

// Enter trims blanks and stores at most 68 characters; Esc and Ctrl-C leave the old text alone.
// The code page literals are split before the e, which would otherwise count as a further hex
// digit.
const std::vector<CommentCase> kCases = {
    {"esc keeps the comment", "alt", Typed("neu\x1b"), "alt"},
    {"first character replaces it all", "alter Text", Typed("neu\r"), "neu"},
    {"cursor key first keeps it", "alt", std::vector<int>{key::Extended(key::kHome)} + Typed("X\r"), "Xalt"},
    {"insert behind the text", "alt", std::vector<int>{key::Extended(key::kEnd)} + Typed("er\r"), "alter"},
    {"letters keep their case", "", Typed("Karte b\r"), "Karte b"},
    {"empty field stores empty", "alt", std::vector<int>{key::kCtrlY, key::kEnter}, ""},
    {"blanks trimmed", "", Typed("  mitte  \r"), "mitte"},
    {"80 characters cut to 68 on accept", k80, Typed("\r"), std::string(68, 'x')},
    {"80 characters kept on esc", k80, Typed("\x1b"), k80},
    {"code page 437 bytes kept", "", Typed("Gr\x81\xE1" "e\r"), "Gr\x81\xE1" "e"},
    {"ctrl-c abandons the edit", "alt", Typed("neu\x03"), "alt"},
};

class CommentTable : public testing::TestWithParam<CommentCase> {};

TEST_P(CommentTable, StoredComment) {
  const CommentCase& c = GetParam();
  EditRig t;
  t.record().comment = c.before;
  t.terminal.Type("k");
  for (int code : c.keys) t.terminal.Key(code);
  t.RunScript();
  EXPECT_EQ(t.record().comment, c.after);
  EXPECT_EQ(t.record().bitCount, 250);  // nothing else of the record changes
}

void PrintTo(const CommentCase& c, std::ostream* out) { *out << c.what; }
INSTANTIATE_TEST_SUITE_P(Keys, CommentTable, testing::ValuesIn(kCases),
                         [](const auto& param) { return testing_support::CaseName(param.param.what); });

TEST(EditComment, FieldBehindTheLabelOnRow24) {
  EditRig t;
  t.record().comment = "Test";
  t.terminal.Type("\r");
  commands::EditComment(t.rig.io, t.record());
  EXPECT_EQ(t.rig.Row(24), "Kommentar: Test" + std::string(65, ' '));
  EXPECT_EQ(t.rig.UniformAttr(24, 1, 11), 0x1D);
  EXPECT_EQ(t.rig.UniformAttr(24, 12, 80), 0x3F);
}

TEST(EditComment, StoresGermanLettersAsCodePage437AndShowsThemAfterTheRedraw) {
  EditRig t;
  t.Keys("kGr\x81\xE1" "e\r");
  EXPECT_EQ(t.record().comment, "\x47\x72\x81\xE1\x65");
  // These 19 bytes cover 17 columns, as ü and ß take two bytes each in UTF-8.
  EXPECT_EQ(t.rig.Row(24).substr(0, 19), "Kommentar: Grüße ");
  EXPECT_EQ(t.rig.Attr(12, 24), 0x1F);  // the comment line's own colours again
}

}  // namespace
