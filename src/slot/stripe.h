#pragma once
// The card the simulated slot holds: one magnetic track on a stripe as long
// as the card is wide.

namespace slot {

inline constexpr double kStripeInches = 3.375;

}  // namespace slot
