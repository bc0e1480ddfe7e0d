#pragma once
// Where a swipe's clock lies before it is followed, from its intervals in
// octaves (log2 seconds): the cell period, and the stretch of flux changes
// that keeps it.

#include <cstddef>
#include <vector>

namespace flux {

// The swipe's cell period in octaves: F2F intervals cluster at the period
// and half of it; of equal candidates the shortest, so a track of zeros is
// not read as one of ones.
double EstimateClock(const std::vector<double>& octaves);

// The stretch whose intervals keep the clock best holds the card; the flux
// changes outside it are noise, left out before the clock is followed.
struct Stretch {
  size_t first = 0;  // the first flux change of the card
  size_t last = 0;   // its last
  double clockSpan = 0;  // octaves between the slowest and fastest clock followed over it
};

Stretch SwipeStretch(const std::vector<double>& octaves, double clock);

}  // namespace flux
