/*
 * Builds the demo track's cells and brings them to the full stripe length with zeros.
 */
#include "slot/demo_card.h"

#include "decode/track_building.h"
#include "slot/stripe.h"

namespace slot {

std::vector<uint8_t> DemoCardCells() {
  const model::CardRecord built = decode::BuildTrack(kDemoTrack, 2, kDemoLeadingZeros).record;
  std::vector<uint8_t> cells(built.bits.begin(), built.bits.begin() + built.bitCount);
  // 3.375 inches at 75 bpi make 253.125, cut to 253 cells.
  cells.resize(static_cast<size_t>(kStripeInches * kDemoBitsPerInch), 0);
  return cells;
}

}  // namespace slot
