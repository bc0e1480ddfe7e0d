#include "decode/card_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

Fields KeysAndValues(const decode::CardFields& f) {
  Fields list;
  for (const decode::CardField& field : f.fields) list.emplace_back(field.meaning->key, field.value);
  return list;
}

// The text at each card number's place.
std::vector<std::string> CardNumbers(const decode::CardFields& f, const std::string& text) {
  std::vector<std::string> numbers;
  for (const decode::TextSpan& span : f.cardNumbers) numbers.push_back(text.substr(span.offset, span.length));
  return numbers;
}

struct LayoutCase {
  const char* name;
  const char* text;
  const char* kind;
  Fields fields;
  std::vector<std::string> cardNumbers;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, KindFieldsAndWhereTheCardNumberStands) {
  const LayoutCase& c = GetParam();
  const decode::CardFields f = decode::IdentifyCard(c.text);
  EXPECT_STREQ(decode::CardKindName(f), c.kind);
  EXPECT_EQ(KeysAndValues(f), c.fields);
  EXPECT_EQ(CardNumbers(f, c.text), c.cardNumbers);
}

// A track 3 as ISO 4909 lays it out: format code 99, account number, country
// and currency 156, exponent, two amounts, cycle begin and length, retry
// count, then PIN parameters and the rest.
constexpr const char* kTrack3 = ";996225881234567898=1561562000010000050601030300000000000000000000000000000000?";

INSTANTIATE_TEST_SUITE_P(
    Cards, Layouts,
    testing::Values(
        LayoutCase{"IsoTrack1",
                   "%B4111111111111111^MUSTERMANN/ERIKA^2912101000000000000?",
                   "iso7813_track1",
                   {{"pan", "4111111111111111"}, {"name", "MUSTERMANN/ERIKA"}, {"expiry", "2912"},
                    {"service_code", "101"}},
                   {"4111111111111111"}},
        LayoutCase{"IsoTrack2",
                   ";5555555555554444=2705201123400001?",
                   "iso7813_track2",
                   {{"pan", "5555555555554444"}, {"expiry", "2705"}, {"service_code", "201"}},
                   {"5555555555554444"}},
        LayoutCase{"Iso4909Track3",
                   kTrack3,
                   "iso4909_track3",
                   {{"format_code", "99"}, {"pan", "6225881234567898"}, {"country_code", "156"},
                    {"currency_code", "156"}, {"currency_exponent", "2"}, {"amount_per_cycle", "0000"},
                    {"amount_remaining", "1000"}, {"cycle_begin", "0050"}, {"cycle_length", "60"},
                    {"retry_count", "1"}},
                   {"6225881234567898"}},
        // Country and currency 840 would read as a valid month; a text that
        // long cannot be a track 2.
        LayoutCase{"Track3WhoseCodesLookLikeADate",
                   ";014111111111111111=840840200001000005060103030000000000000000000000000000?",
                   "iso4909_track3",
                   {{"format_code", "01"}, {"pan", "4111111111111111"}, {"country_code", "840"},
                    {"currency_code", "840"}, {"currency_exponent", "2"}, {"amount_per_cycle", "0000"},
                    {"amount_remaining", "1000"}, {"cycle_begin", "0050"}, {"cycle_length", "60"},
                    {"retry_count", "1"}},
                   {"4111111111111111"}},
        LayoutCase{"LicenceTrack1",
                   "%CAMOUNTAIN VIEW^DOE$JOHN$Q^1600 MAIN ST^?",
                   "aamva_track1",
                   {{"state", "CA"}, {"city", "MOUNTAIN VIEW"}, {"name", "DOE$JOHN$Q"}, {"address", "1600 MAIN ST"}},
                   {}},
        LayoutCase{"LicenceTrack2",
                   ";6360141234567=251219900115?",
                   "aamva_track2",
                   {{"issuer_number", "636014"}, {"licence_number", "1234567"}, {"expiry", "2512"},
                    {"birth_date", "19900115"}},
                   {}},
        LayoutCase{"LicenceTrack3",
                   "%1094043      C               1510170BROBLU?",
                   "aamva_track3",
                   {{"version", "1"}, {"security_version", "0"}, {"postal_code", "94043"}, {"class", "C"},
                    {"sex", "1"}, {"height", "510"}, {"weight", "170"}, {"hair", "BRO"}, {"eyes", "BLU"}},
                   {}},
        // The standard's form ends with a separator before the end sentinel;
        // its 19 digits would otherwise pass for a Maestro number.
        LayoutCase{"LicenceTrack2EndingWithSeparator",
                   ";6360100462172082009=2101198299090=?",
                   "aamva_track2",
                   {{"issuer_number", "636010"}, {"licence_number", "0462172082009"}, {"expiry", "2101"},
                    {"birth_date", "19829909"}, {"licence_overflow", "0"}},
                   {}},
        // A licence issuer's number in a payment track's shape is no payment card, nor masked as one.
        LayoutCase{"LicenceIssuerInAPaymentShape", ";6360141234567890=2512101?", "unknown", {}, {}},
        LayoutCase{"LicenceTrack3VersionHash",
                   "%#094043      C               1510170BROBLU?",
                   "aamva_track3",
                   {{"version", "#"}, {"security_version", "0"}, {"postal_code", "94043"}, {"class", "C"},
                    {"sex", "1"}, {"height", "510"}, {"weight", "170"}, {"hair", "BRO"}, {"eyes", "BLU"}},
                   {}},
        LayoutCase{"LicenceTrack3VersionBang",
                   "%!194043      D               2505130BLKBRO?",
                   "aamva_track3",
                   {{"version", "!"}, {"security_version", "1"}, {"postal_code", "94043"}, {"class", "D"},
                    {"sex", "2"}, {"height", "505"}, {"weight", "130"}, {"hair", "BLK"}, {"eyes", "BRO"}},
                   {}},
        // The licence track 2 shape with an issuer that issues no licences.
        LayoutCase{"LicenceShapeOfAPaymentTrack",
                   ";4111111111111111=2912101123400001?",
                   "iso7813_track2",
                   {{"pan", "4111111111111111"}, {"expiry", "2912"}, {"service_code", "101"}},
                   {"4111111111111111"}},
        // Fewer than 12 digits are no card number.
        LayoutCase{"ShortDigitRun", ";1570=9010000000?", "unknown", {}, {}},
        // No month 13: not a payment track 2, but the number in it is still one.
        LayoutCase{"NoMonthThirteen", ";4111111111111111=2913101?", "unknown", {}, {"4111111111111111"}},
        LayoutCase{"DamagedTrack1KeepsItsNumber", "%B4111111111111111^MUSTERMANN/ERIKA^29?", "unknown", {},
                   {"4111111111111111"}},
        // A damaged number fails its check digit or gains a digit, and is still hidden.
        LayoutCase{"DigitsFailingLuhn", ";4111111111111112?", "unknown", {}, {"4111111111111112"}},
        LayoutCase{"DigitGained", ";41111111111111111111=29?", "unknown", {}, {"41111111111111111111"}},
        LayoutCase{"ElevenDigits", ";41111111111=29?", "unknown", {}, {}},
        LayoutCase{"HotelKey", "%HOTEL ROOM 12?", "unknown", {}, {}}),
    [](const testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

TEST(CardLayouts, EveryLayoutHasItsOwnKindAndNamesEachField) {
  std::set<std::string> kinds;
  for (const decode::CardLayout& layout : decode::CardLayouts()) {
    EXPECT_TRUE(kinds.insert(layout.kind).second) << layout.kind;
    EXPECT_GE(layout.track, 1);
    EXPECT_LE(layout.track, 3);
    for (const decode::FieldMeaning& field : layout.fields) EXPECT_STRNE(field.label, "") << field.key;
  }
  EXPECT_EQ(kinds.count("unknown"), 0u);
}

}  // namespace
