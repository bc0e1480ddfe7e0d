#pragma once
// A recording reduced to what a picture can show: the lowest and highest
// sample in each pixel column, so a long recording draws fast and small. Fed
// block by block, it needs no more memory than its columns.

#include <cstddef>
#include <span>
#include <vector>

#include "plot/plot_picture.h"

namespace plot {

class SignalEnvelope {
 public:
  // `columns` columns over [from, to) seconds of the recording.
  SignalEnvelope(double sampleRate, double from, double to, size_t columns);

  // The recording's next samples of one channel, from its first sample on.
  void Feed(std::span<const float> samples);

  // A column between two samples (a short stretch drawn wide) takes the line
  // between them, so the trace stays continuous; a column the recording does
  // not reach reads as 0.
  std::vector<EnvelopeColumn> Columns() const;

 private:
  void Add(double column, float value);

  double sampleRate_;
  double from_;
  double perSample_;  // columns a sample advances
  std::vector<EnvelopeColumn> columns_;
  std::vector<bool> reached_;
  size_t next_ = 0;  // the index of the next sample fed
  float last_ = 0;
};

}  // namespace plot
