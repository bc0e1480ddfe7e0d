#include "decode/pan.h"

#include <gtest/gtest.h>

#include <string>

#include "decode/service_code.h"

namespace {

struct PanCase {
  const char* name;
  const char* pan;
  bool luhnOk;
  const char* issuer;
  const char* masked;
};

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
                    PanCase{"VisaPrefixWrongLength", "41111111111", false, "", "411111*1111"},
                    PanCase{"ShortNumberFullyMasked", "4242424242", true, "", "**********"}),
    [](const testing::TestParamInfo<PanCase>& p) { return std::string(p.param.name); });

TEST(Luhn, RejectsEmptyAndNonDigits) {
  EXPECT_FALSE(decode::LuhnOk(""));
  EXPECT_FALSE(decode::LuhnOk("41111111111111A1"));
  EXPECT_TRUE(decode::LuhnOk("0"));
}

TEST(ServiceCode, EachDigitHasItsMeaning) {
  using Meaning = std::array<std::string, 3>;
  EXPECT_EQ(decode::ServiceCodeMeaning("101"), (Meaning{"international", "normal", "ohne Einschränkung"}));
  EXPECT_EQ(decode::ServiceCodeMeaning("226"),
            (Meaning{"international mit Chip", "online beim Herausgeber", "ohne Einschränkung, PIN wo möglich"}));
  EXPECT_EQ(decode::ServiceCodeMeaning("743"),
            (Meaning{"privat", "online beim Herausgeber, außer bei bilateraler Vereinbarung", "nur Geldautomat, mit PIN"}));
  EXPECT_EQ(decode::ServiceCodeMeaning("318"), (Meaning{"unbekannt (3)", "unbekannt (1)", "unbekannt (8)"}));
}

}  // namespace
