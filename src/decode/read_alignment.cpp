#include "decode/read_alignment.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace decode {

namespace {

// Cells [0, bitCount) of a record.
std::vector<uint8_t> CellsOf(const model::CardRecord& record) {
  const int count = std::clamp<int>(record.bitCount, 0, model::kCellCount);
  return {record.bits.begin(), record.bits.begin() + count};
}

ContentSpan OnesSpan(std::span<const uint8_t> cells) {
  const auto one = [](uint8_t c) { return c != 0; };
  const auto first = std::find_if(cells.begin(), cells.end(), one);
  if (first == cells.end()) return {};
  const auto last = std::find_if(cells.rbegin(), cells.rend(), one);
  // The reverse iterator's distance to rend is already one past the last 1: cells 0 0 1 0 1 0 give
  // {2, 5}.
  return {static_cast<int>(first - cells.begin()), static_cast<int>(cells.rend() - last)};
}

// The old end becomes the new start: {2, 5} of 6 cells turns into {1, 4}.
ContentSpan Flipped(ContentSpan span, int count) { return {count - span.end, count - span.first}; }

// A read in one order: the cells, their weights and where its content lies.
struct Oriented {
  std::vector<uint8_t> cells;
  std::vector<float> weights;
  ContentSpan content;
  bool reversed = false;
};

Oriented InOrder(const TrackRead& read, const TrackReading& reading, bool reversed) {
  Oriented o;
  o.cells = CellsOf(read.record);
  // Weights are used only when there is one per cell; otherwise each cell counts 1, so cells and
  // weights stay the same length.
  o.weights = read.confidence.size() == o.cells.size() ? read.confidence : std::vector<float>(o.cells.size(), 1.f);
  o.reversed = reversed;
  const int count = static_cast<int>(o.cells.size());
  const bool readingReversed = reading.direction == Direction::Reverse;
  o.content = ContentOf(reading);
  // ContentOf counts in the reading's direction, while the cells start out in the record's order.
  // The span is flipped only when the order asked for differs from the reading's.
  if (readingReversed != reversed) o.content = Flipped(o.content, count);
  if (reversed) {
    std::reverse(o.cells.begin(), o.cells.end());
    std::reverse(o.weights.begin(), o.weights.end());
  }
  return o;
}

AlignedRead Placed(Oriented o, TrackReading reading, int offset) {
  AlignedRead a;
  a.reading = std::move(reading);
  a.cells = std::move(o.cells);
  a.weights = std::move(o.weights);
  a.offset = offset;
  a.reversed = o.reversed;
  a.content = {o.content.first - offset, o.content.end - offset};
  return a;
}

// Agreeing minus disagreeing cells over the reference's content.
int Agreement(const AlignedRead& reference, const std::vector<uint8_t>& cells, int offset) {
  int score = 0;
  for (int i = reference.content.first; i < reference.content.end; ++i) {
    const int j = i + offset;
    // Cells the read does not reach count neither for nor against, so a short overlap can score no
    // more than its length.
    if (j < 0 || j >= static_cast<int>(cells.size())) continue;
    score += reference.At(i) == cells[static_cast<size_t>(j)] ? 1 : -1;
  }
  return score;
}

// The shift and order with the most agreement; ties go to the read's own
// order, then to the shift that puts the content starts together.
AlignedRead BestShift(const AlignedRead& reference, const TrackRead& read, TrackReading reading) {
  std::optional<AlignedRead> best;
  int bestScore = 0;
  int bestDistance = 0;
  for (bool reversed : {false, true}) {
    Oriented o = InOrder(read, reading, reversed);
    const int count = static_cast<int>(o.cells.size());
    // Runs from no overlap before the read to the reference's first content cell on the read's
    // last cell: content {0, 200} and 250 cells give offsets -200 to 249.
    for (int offset = -reference.content.end; offset < count - reference.content.first; ++offset) {
      const int score = Agreement(reference, o.cells, offset);
      const int distance = std::abs(o.content.first - offset - reference.content.first);
      // At equal score only a strictly smaller distance replaces the best so far, in either order;
      // at equal distance too, the earlier candidate stays.
      if (best && (score < bestScore || (score == bestScore && distance >= bestDistance))) continue;
      best = Placed(o, reading, offset);
      bestScore = score;
      bestDistance = distance;
    }
  }
  return *best;
}

}  // namespace

bool HasCoding(const TrackReading& reading) {
  return reading.status != TrackStatus::NoStartSentinel && reading.status != TrackStatus::NoData;
}

ContentSpan ContentOf(const TrackReading& reading) {
  const model::CardRecord& cells = reading.cells;
  const int count = std::clamp<int>(cells.bitCount, 0, model::kCellCount);
  const ContentSpan ones = OnesSpan(std::span(cells.bits.data(), static_cast<size_t>(count)));
  if (!HasCoding(reading)) return ones;
  const bool ended = reading.status != TrackStatus::NoEndSentinel;
  // decodeEnd is where the end sentinel begins, so two more characters take in the sentinel and
  // the LRC: 60 at width 5 ends at 70. Without an end sentinel the last 1 cell closes the span.
  const int end = ended ? cells.decodeEnd + 2 * reading.bitsPerChar : ones.end;
  return {cells.decodeStart, std::clamp(end, static_cast<int>(cells.decodeStart), count)};
}

std::vector<AlignedRead> AlignReads(std::span<const TrackRead> reads) {
  std::vector<AlignedRead> aligned;
  if (reads.empty()) return aligned;
  TrackReading first = BestReading(reads.front().record, 0);
  const bool firstReversed = first.direction == Direction::Reverse;
  Oriented reference = InOrder(reads.front(), first, firstReversed);
  const int start = reference.content.first;
  aligned.push_back(Placed(std::move(reference), std::move(first), start));
  // Taken now: growing `aligned` moves the first read.
  const bool firstCoded = HasCoding(aligned.front().reading);
  const int firstWidth = aligned.front().reading.bitsPerChar;
  for (const TrackRead& read : reads.subspan(1)) {
    TrackReading reading = BestReading(read.record, 0);
    if (firstCoded && HasCoding(reading) && reading.bitsPerChar == firstWidth) {
      const bool reversed = reading.direction == Direction::Reverse;
      Oriented o = InOrder(read, reading, reversed);
      const int offset = o.content.first;
      aligned.push_back(Placed(std::move(o), std::move(reading), offset));
    } else {
      aligned.push_back(BestShift(aligned.front(), read, std::move(reading)));
    }
  }
  return aligned;
}

}  // namespace decode
