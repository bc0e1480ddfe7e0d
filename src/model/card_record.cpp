/*
 * InitBufferBank uses ClearRecord for the cells and the window, then sets the fields that one
 * leaves alone, so nothing earlier remains in a buffer.
 */
#include "model/buffer_bank.h"
#include "model/card_record.h"

namespace model {

void ClearRecord(CardRecord& record) {
  record.bits.fill(0);
  record.decodeStart = 0;
  record.decodeEnd = 0;
}

void InitBufferBank(BufferBank& bank) {
  for (int i = kBufferCount - 1; i >= 0; --i) {
    CardRecord& record = bank[i];
    ClearRecord(record);
    record.comment.clear();
    record.bitsPerChar = 5;
    record.decodeStart = 0;
    record.bitCount = 250;
  }
}

}  // namespace model
