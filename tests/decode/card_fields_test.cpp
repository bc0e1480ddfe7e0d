#include "decode/card_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

TEST(IdentifyCard, IsoTrack1) {
  const decode::CardFields f = decode::IdentifyCard("%B4111111111111111^MUSTERMANN/ERIKA^2912101000000000000?");
  EXPECT_EQ(f.kind, decode::CardKind::Iso7813Track1);
  ASSERT_TRUE(f.payment);
  EXPECT_EQ(f.payment->pan, "4111111111111111");
  EXPECT_TRUE(f.payment->luhnOk);
  EXPECT_EQ(f.payment->issuer, "Visa");
  EXPECT_EQ(f.payment->name, "MUSTERMANN/ERIKA");
  EXPECT_EQ(f.payment->expiry, "2912");
  EXPECT_EQ(f.payment->serviceCode, "101");
}

TEST(IdentifyCard, IsoTrack2) {
  const decode::CardFields f = decode::IdentifyCard(";5555555555554444=2705201123400001?");
  EXPECT_EQ(f.kind, decode::CardKind::Iso7813Track2);
  ASSERT_TRUE(f.payment);
  EXPECT_EQ(f.payment->pan, "5555555555554444");
  EXPECT_EQ(f.payment->issuer, "Mastercard");
  EXPECT_EQ(f.payment->expiry, "2705");
  EXPECT_EQ(f.payment->serviceCode, "201");
  EXPECT_EQ(f.payment->name, "");
}

TEST(IdentifyCard, AamvaTracks) {
  decode::CardFields t1 = decode::IdentifyCard("%CAMOUNTAIN VIEW^DOE$JOHN$Q^1600 MAIN ST^?");
  EXPECT_EQ(t1.kind, decode::CardKind::AamvaTrack1);
  EXPECT_EQ(t1.licence, (Fields{{"state", "CA"}, {"city", "MOUNTAIN VIEW"}, {"name", "DOE$JOHN$Q"},
                                {"address", "1600 MAIN ST"}}));

  decode::CardFields t2 = decode::IdentifyCard(";6360141234567=251219900115?");
  EXPECT_EQ(t2.kind, decode::CardKind::AamvaTrack2);
  EXPECT_EQ(t2.licence, (Fields{{"issuer_number", "636014"}, {"licence_number", "1234567"}, {"expiry", "2512"},
                                {"birth_date", "19900115"}}));

  decode::CardFields t3 = decode::IdentifyCard("%1094043      C               1510170BROBLU?");
  EXPECT_EQ(t3.kind, decode::CardKind::AamvaTrack3);
  EXPECT_EQ(t3.licence, (Fields{{"version", "1"}, {"security_version", "0"}, {"postal_code", "94043"},
                                {"class", "C"}, {"sex", "1"}, {"height", "510"}, {"weight", "170"},
                                {"hair", "BRO"}, {"eyes", "BLU"}}));
}

TEST(IdentifyCard, LicenceLayoutWithAnotherIssuerIsAPaymentTrack) {
  // The same shape as a licence track 2, but 411111 is no licence issuer.
  EXPECT_EQ(decode::IdentifyCard(";4111111111111111=2912101123400001?").kind, decode::CardKind::Iso7813Track2);
}

TEST(IdentifyCard, OtherTextsAreUnknown) {
  for (const char* text : {"", ";123?", "%HOTEL ROOM 12?", ";4111111111111111=29?", "%B4111^NAME^29?"}) {
    const decode::CardFields f = decode::IdentifyCard(text);
    EXPECT_EQ(f.kind, decode::CardKind::Unknown) << text;
    EXPECT_FALSE(f.payment) << text;
    EXPECT_TRUE(f.licence.empty()) << text;
  }
}

}  // namespace
