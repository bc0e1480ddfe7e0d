#pragma once
// How long a card's stripe is, for fixtures below the slot that fill a whole
// track: the slot's own figure.

#include "slot/stripe.h"

namespace testing_support {

inline constexpr double kStripeInches = slot::kStripeInches;

}  // namespace testing_support
