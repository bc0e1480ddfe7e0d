#pragma once
// F2F cells -> the samples a read head on a sound-card input would give for
// one swipe: a pulse per flux change, alternating in sign, its height
// following the card's speed; the speed changing evenly during the swipe;
// a hand's own speed changes and a stop on the way where asked; white noise, an offset, either polarity,
// either direction; quiet before and after.

#include <cstdint>
#include <limits>
#include <vector>

namespace flux {

struct SwipeSynthesis {
  double bitsPerInch = 75;
  double metresPerSecond = 0.5;  // mean speed of the swipe
  int sampleRate = 44100;
  double pulseWidth = 0.3;       // half-height width of a pulse, as a share of a cell
  double acceleration = 0;       // the speed at the end over the speed at the start, minus 1
  double snrDb = std::numeric_limits<double>::infinity();  // signal power over noise power during the swipe
  double peak = 0.5;             // pulse height at the mean speed, full scale 1
  double dcOffset = 0;
  bool inverted = false;         // the head wired the other way round
  bool reversed = false;         // the card swiped from its far end
  double quietSeconds = 0.1;     // before and after the swipe
  uint32_t seed = 1;
  // Per cell, its length on the stripe over the nominal one (a worn or badly
  // written spot); missing cells are nominal.
  std::vector<double> cellStretch;
  // Per cell, the hand's speed while it passes the head over the speed the
  // swipe would have there (a hand that speeds up or slows down sharply):
  // the cell takes that much less time, its pulses are that much narrower
  // and higher. Missing cells are at the swipe's speed.
  std::vector<double> handSpeed;
  // The hand stops once: when this share of the stripe (in swipe order) has
  // passed the head, the card stands still for stopSeconds; below 0, never.
  double stopShare = -1;
  double stopSeconds = 0;
};

std::vector<float> SynthesiseSwipe(const std::vector<uint8_t>& cells, const SwipeSynthesis& how);

// Where the flux changes of F2F cells lie, each cell cellLength long from 0
// (times its stretch, where one is given): one at every cell's start, one
// mid-cell for a 1, and the one that closes the last cell.
std::vector<double> F2fFlux(const std::vector<uint8_t>& cells, double cellLength,
                            const std::vector<double>& stretch = {});

}  // namespace flux
