#include "decode/pan.h"

#include <gtest/gtest.h>

#include <string>

#include "decode/service_code.h"

namespace {

struct PanCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold nothing but
  // letters, digits or underscores.
  const char* name;
  const char* pan;
  bool luhnOk;
  // Empty where no family claims the number, be it for its prefix (3527 lies just below 3528) or
  // its length (11 digits starting with 4).
  const char* issuer;
  // Six digits stay in front and four at the end, so 11 digits leave one star. At 10 digits those
  // parts would cover the whole number, and the expected mask hides all of it.
  const char* masked;
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const PanCase& c, std::ostream* os) { *os << c.name; }

class PanTable : public testing::TestWithParam<PanCase> {};

TEST_P(PanTable, LuhnFamilyAndMask) {
  const PanCase& c = GetParam();
  EXPECT_EQ(decode::LuhnOk(c.pan), c.luhnOk);
  EXPECT_EQ(decode::IssuerFamily(c.pan), c.issuer);
  EXPECT_EQ(decode::MaskedPan(c.pan), c.masked);
}

INSTANTIATE_TEST_SUITE_P(
    TestNumbers, PanTable,
    testing::Values(PanCase{"Visa", "4111111111111111", true, "Visa", "411111******1111"},
                    PanCase{"VisaBadCheckDigit", "4111111111111112", false, "Visa", "411111******1112"},
                    PanCase{"Mastercard5", "5555555555554444", true, "Mastercard", "555555******4444"},
                    PanCase{"Mastercard2", "2223000048400011", true, "Mastercard", "222300******0011"},
                    PanCase{"Amex", "378282246310005", true, "American Express", "378282*****0005"},
                    PanCase{"Discover", "6011111111111117", true, "Discover", "601111******1117"},
                    PanCase{"Jcb", "3530111333300000", true, "JCB", "353011******0000"},
                    PanCase{"UnionPay", "6225881234567898", true, "UnionPay", "622588******7898"},
                    PanCase{"JcbLowerBound", "3528000000000007", true, "JCB", "352800******0007"},
                    PanCase{"ThirtyFiveBelowJcbIsNone", "3527000000000008", true, "", "352700******0008"},
                    PanCase{"DinersThreeHundred", "30569309025904", true, "Diners Club", "305693****5904"},
                    PanCase{"DinersThirtyNine", "3912345678901232", true, "Diners Club", "391234******1232"},
                    PanCase{"DiscoverSixtyFiveBeatsMaestro", "6512345678901239", true, "Discover", "651234******1239"},
                    PanCase{"DiscoverSixFortyFour", "6445644564456445", true, "Discover", "644564******6445"},
                    PanCase{"MaestroSixtySeven", "6799990000000004", true, "Maestro", "679999******0004"},
                    PanCase{"MaestroTwelveDigits", "501234567896", true, "Maestro", "501234**7896"},
                    PanCase{"MirBeforeMastercardRange", "2200123456789019", true, "Mir", "220012******9019"},
                    PanCase{"RuPaySixty", "6080123456789015", true, "RuPay", "608012******9015"},
                    PanCase{"Troy", "9792123456789018", true, "Troy", "979212******9018"},
                    PanCase{"VerveBeatsMaestroFifty", "5060991234567895", true, "Verve", "506099******7895"},
                    PanCase{"VerveBeatsDiscoverSixtyFive", "6500123456789017", true, "Verve", "650012******9017"},
                    PanCase{"UnknownRange", "1234567890123452", true, "", "123456******3452"},
                    PanCase{"VisaPrefixWrongLength", "41111111111", false, "", "411111*1111"},
                    PanCase{"ShortNumberFullyMasked", "4242424242", true, "", "**********"}),
    [](const testing::TestParamInfo<PanCase>& p) { return std::string(p.param.name); });

TEST(Luhn, RejectsEmptyAndNonDigits) {
  // A sum over no digits is 0, which divides by 10, so the empty string must be refused apart from
  // the sum; the lone 0 below has the same sum and passes.
  EXPECT_FALSE(decode::LuhnOk(""));
  EXPECT_FALSE(decode::LuhnOk("41111111111111A1"));
  EXPECT_TRUE(decode::LuhnOk("0"));
}

TEST(ServiceCode, EachDigitHasItsMeaning) {
  using Meaning = std::array<std::string, 3>;
  // The same meanings for scripts, in English.
  EXPECT_EQ(decode::ServiceCodeIds("101"), (Meaning{"international", "normal", "no_restrictions"}));
  EXPECT_EQ(decode::ServiceCodeIds("226"), (Meaning{"international_chip", "by_issuer", "no_restrictions_pin_if_possible"}));
  EXPECT_EQ(decode::ServiceCodeIds("743"), (Meaning{"private", "by_issuer_unless_bilateral", "atm_only_pin_required"}));
  EXPECT_EQ(decode::ServiceCodeIds("318"), (Meaning{"unknown", "unknown", "unknown"}));
  EXPECT_EQ(decode::ServiceCodeIds("***"), (Meaning{"unknown", "unknown", "unknown"}));
  EXPECT_EQ(decode::ServiceCodeMeaning("101"), (Meaning{"international", "normal", "ohne Einschränkung"}));
  EXPECT_EQ(decode::ServiceCodeMeaning("226"),
            (Meaning{"international mit Chip", "online beim Herausgeber", "ohne Einschränkung, PIN wo möglich"}));
  EXPECT_EQ(decode::ServiceCodeMeaning("743"),
            (Meaning{"privat", "online beim Herausgeber, außer bei bilateraler Vereinbarung", "nur Geldautomat, mit PIN"}));
  EXPECT_EQ(decode::ServiceCodeMeaning("318"), (Meaning{"unbekannt (3)", "unbekannt (1)", "unbekannt (8)"}));
}

}  // namespace
