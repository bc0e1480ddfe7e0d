/*
 * Checks the starting values of the buffer bank, what clearing a record keeps, and how a session
 * picks its current record.
 */
#include "model/session.h"

#include <gtest/gtest.h>

namespace {

TEST(InitBufferBank, TenEmptyRecordsOf250CellsAtFiveBitsPerCharacter) {
  model::BufferBank bank;
  // One record is made dirty first, so the test fails if the function relies on a freshly built
  // bank.
  bank[4].bits[7] = 1;
  bank[4].comment = "alt";
  bank[4].bitsPerChar = 7;
  bank[4].decodeEnd = 30;
  model::InitBufferBank(bank);
  for (const model::CardRecord& r : bank) {
    EXPECT_EQ(r.bits, decltype(r.bits){});
    EXPECT_EQ(r.bitCount, 250);
    EXPECT_EQ(r.bitsPerChar, 5);
    EXPECT_EQ(r.decodeStart, 0);
    EXPECT_EQ(r.decodeEnd, 0);
    EXPECT_EQ(r.comment, "");
  }
}

TEST(ClearRecord, CellsAndWindowToZeroTheRestKept) {
  model::CardRecord r;
  r.bits.fill(1);
  // 333 and 7 differ from the initial 250 and 5, so a reset to those would show.
  r.bitCount = 333;
  r.decodeStart = 10;
  r.decodeEnd = 40;
  r.bitsPerChar = 7;
  r.comment = "Karte";
  model::ClearRecord(r);
  EXPECT_EQ(r.bits, decltype(r.bits){});
  EXPECT_EQ(r.decodeStart, 0);
  EXPECT_EQ(r.decodeEnd, 0);
  EXPECT_EQ(r.bitCount, 333);
  EXPECT_EQ(r.bitsPerChar, 7);
  EXPECT_EQ(r.comment, "Karte");
}

TEST(Session, TheCurrentRecordIsTheChosenBuffer) {
  model::Session session;
  session.currentBuffer = 6;
  session.current().comment = "sechs";
  EXPECT_EQ(session.bank[6].comment, "sechs");
  const model::Session& same = session;
  // Comparing addresses proves that the const overload also refers into the bank and returns no
  // copy.
  EXPECT_EQ(&same.current(), &session.bank[6]);
}

}  // namespace
