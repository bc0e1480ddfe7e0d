#pragma once
// How a hand pulls a card past the head: a mean speed and a sinusoidal waver
// about it, in the slot's model time.

#include <cstdint>

namespace slot {

struct SwipeMotion {
  int64_t arrivalNs = 0;  // the card's leading edge reaches the head
  double inchesPerSecond = 20;
  double waver = 0.15;
  double waverPeriodSeconds = 0.1;
  double waverSign = 1;  // +1: faster first, -1: slower first

  // How far the card has passed the head at time t (negative before it arrives).
  double PositionAt(int64_t ns) const;
  double SpeedAt(int64_t ns) const;
  // When the head is at this position of the card.
  int64_t TimeAt(double inches) const;

 private:
  // The same, seconds after the arrival.
  double PositionAfter(double seconds) const;
  double SpeedAfter(double seconds) const;
};

}  // namespace slot
