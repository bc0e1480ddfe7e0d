/*
 * Checks the text offered for a file name and the way back from the edited text to a path. The
 * text is code page 437, limited to 60 characters here, while the path keeps its bytes, so a name
 * that cannot be shown exactly still leads to the same file if left unedited.
 */
#include "tui/commands/record_file_name.h"

#include <gtest/gtest.h>

namespace {

struct OfferCase {
  const char* name;
  std::string path;
  std::string workingDir;
  std::string text;  // CP437
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class OfferNameTest : public testing::TestWithParam<OfferCase> {};

TEST_P(OfferNameTest, OffersTextThatFitsAndKeepsThePathAsBytes) {
  const OfferCase& c = GetParam();
  const commands::OfferedName offered = commands::OfferName(c.path, c.workingDir, 60);
  EXPECT_EQ(offered.text, c.text);
  EXPECT_EQ(offered.path, c.path);
}

// These 76 characters exceed the limit of 60 even without a file name.
const std::string kDeep = "/tmp/" + std::string(40, 'd') + "/" + std::string(30, 'e');

// A character outside the code page becomes one question mark, and so does each invalid byte. Too
// long a path gives way to the relative one, then to the base name.
INSTANTIATE_TEST_SUITE_P(
    Paths, OfferNameTest,
    testing::Values(
        OfferCase{"Plain", "/tmp/CARD.DAT", "/home", "/tmp/CARD.DAT"},
        OfferCase{"OutsideTheCodePage", "/tmp/Łódź/€uro.DAT", "/", "/tmp/?\xA2" "d?/?uro.DAT"},
        OfferCase{"NotUtf8", "/tmp/x/\xFF\xFEK.DAT", "/", "/tmp/x/??K.DAT"},
        OfferCase{"RelativeWhenTheWholeIsTooLong", kDeep + "/CARD.DAT", kDeep, "CARD.DAT"},
        OfferCase{"BaseNameWhenBothAreTooLong", kDeep + "/CARD.DAT", "/usr", "CARD.DAT"},
        OfferCase{"NoWorkingDirectory", kDeep + "/CARD.DAT", "", "CARD.DAT"},
        OfferCase{"ABaseNameTooLongIsCut", "/tmp/" + std::string(70, 'n'), "/usr", std::string(60, 'n')}),
    [](const testing::TestParamInfo<OfferCase>& param) { return std::string(param.param.name); });

TEST(SavePath, TheOfferedPathWhenUnchangedElseTheEditedText) {
  const commands::OfferedName offered{"/tmp/??K.DAT", "/tmp/\xFF\xFEK.DAT"};
  // Converting the question marks back would name another file.
  EXPECT_EQ(commands::SavePath(offered, "/tmp/??K.DAT"), "/tmp/\xFF\xFEK.DAT");
  EXPECT_EQ(commands::SavePath(offered, "M\x9ALLER.DAT"), "MÜLLER.DAT");
  EXPECT_EQ(commands::SavePath(offered, ""), "");
}

}  // namespace
