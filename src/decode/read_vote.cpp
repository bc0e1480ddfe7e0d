#include "decode/read_vote.h"

#include <algorithm>
#include <map>
#include <optional>

#include "decode/format.h"

namespace decode {

namespace {

// One read's say on one character or cell.
struct Ballot {
  std::vector<uint8_t> cells;
  float weight = 1;
  bool valid = true;  // false: a character failing its parity, which reaches this far but has no say
};

struct Tallied {
  std::vector<uint8_t> cells;
  Vote vote;
};

// The heaviest of the valid ballots; ties go to more reads, then to the
// earlier read (the reference first). Without a valid ballot: fallback.
Tallied Tally(const std::vector<Ballot>& ballots, const std::vector<uint8_t>& fallback) {
  struct Sum {
    float weight = 0;
    int count = 0;
    size_t first = 0;
  };
  std::map<std::vector<uint8_t>, Sum> sums;
  for (size_t i = 0; i < ballots.size(); ++i) {
    if (!ballots[i].valid) continue;
    auto [it, added] = sums.try_emplace(ballots[i].cells, Sum{0, 0, i});
    it->second.weight += ballots[i].weight;
    ++it->second.count;
  }
  Tallied result{fallback, {0, static_cast<int>(ballots.size())}};
  const Sum* best = nullptr;
  for (const auto& [cells, sum] : sums) {
    const bool better = !best || sum.weight > best->weight ||
                        (sum.weight == best->weight && (sum.count > best->count ||
                                                        (sum.count == best->count && sum.first < best->first)));
    if (!better) continue;
    best = &sum;
    result.cells = cells;
    result.vote.agreeing = sum.count;
  }
  return result;
}

// Cells [from, from + width) of a read on the frame; nothing where the read does not reach.
std::optional<Ballot> BallotOf(const AlignedRead& read, int from, int width) {
  if (!read.Covers(from) || !read.Covers(from + width - 1)) return std::nullopt;
  Ballot b;
  float sum = 0;
  for (int i = from; i < from + width; ++i) {
    b.cells.push_back(read.At(i));
    sum += read.Weight(i);
  }
  b.weight = sum / static_cast<float>(width);
  return b;
}

// The character count most reads give (the longer one on a tie).
int VotedLength(const std::vector<AlignedRead>& reads, int width) {
  std::map<int, int> counts;
  for (const AlignedRead& r : reads) ++counts[std::max(0, (r.content.end + width - 1) / width)];
  int length = 0;
  int most = 0;
  for (const auto& [chars, count] : counts) {
    if (count < most) continue;
    length = chars;
    most = count;
  }
  return length;
}

// Each unit [from, from + width) for from = first, first + width, ... < end.
std::vector<uint8_t> VoteUnits(const std::vector<AlignedRead>& reads, int first, int end, int width, bool parity,
                               std::vector<Vote>& votes) {
  std::vector<uint8_t> cells;
  const AlignedRead& reference = reads.front();
  for (int from = first; from < end; from += width) {
    std::vector<Ballot> ballots;
    for (const AlignedRead& read : reads) {
      std::optional<Ballot> b = BallotOf(read, from, width);
      if (!b) continue;
      if (parity) b->valid = std::count(b->cells.begin(), b->cells.end(), 1) % 2 == 1;
      ballots.push_back(std::move(*b));
    }
    std::vector<uint8_t> fallback;
    for (int i = from; i < from + width; ++i) fallback.push_back(reference.At(i));
    Tallied t = Tally(ballots, fallback);
    cells.insert(cells.end(), t.cells.begin(), t.cells.end());
    votes.push_back(t.vote);
  }
  return cells;
}

// The best-ranked read goes first, so the frame follows the clearest reading.
std::vector<TrackRead> ReferenceFirst(std::span<const TrackRead> reads) {
  std::vector<TrackRead> ordered(reads.begin(), reads.end());
  std::vector<TrackReading> readings;
  for (const TrackRead& r : ordered) readings.push_back(BestReading(r.record, 0));
  size_t best = 0;
  for (size_t i = 1; i < readings.size(); ++i) {
    if (RanksBefore(readings[i], readings[best])) best = i;
  }
  std::rotate(ordered.begin(), ordered.begin() + static_cast<long>(best), ordered.begin() + static_cast<long>(best) + 1);
  return ordered;
}

}  // namespace

std::vector<int> MergedTrack::WithoutMajority() const {
  std::vector<int> indexes;
  for (size_t i = 0; i < votes.size(); ++i) {
    if (!votes[i].Majority()) indexes.push_back(static_cast<int>(i));
  }
  return indexes;
}

MergedTrack MergeReads(std::span<const TrackRead> reads) {
  MergedTrack merged;
  merged.reads = static_cast<int>(reads.size());
  if (reads.empty()) return merged;
  const std::vector<TrackRead> ordered = ReferenceFirst(reads);
  const std::vector<AlignedRead> aligned = AlignReads(ordered);
  merged.weighted = std::any_of(reads.begin(), reads.end(), [](const TrackRead& r) { return !r.confidence.empty(); });
  const AlignedRead& reference = aligned.front();
  int first = reference.content.first;
  int end = reference.content.end;
  int width = 1;
  bool parity = false;
  if (HasCoding(reference.reading)) {
    width = reference.reading.bitsPerChar;
    merged.bitsPerChar = width;
    parity = FormatFor(static_cast<int16_t>(width), model::DecodeFormat{}).parityCheck;
    first = 0;
    end = VotedLength(aligned, width) * width;
  } else {
    for (const AlignedRead& r : aligned) {
      first = std::min(first, r.content.first);
      end = std::max(end, r.content.end);
    }
  }
  const std::vector<uint8_t> voted = VoteUnits(aligned, first, end, width, parity, merged.votes);
  // The reference's own zeros before and after what was voted.
  const int leadIn = std::max(0, reference.offset + first);
  const int trailing = std::max(0, static_cast<int>(reference.cells.size()) - reference.offset - end);
  std::vector<uint8_t> cells(static_cast<size_t>(leadIn), 0);
  cells.insert(cells.end(), voted.begin(), voted.end());
  cells.resize(std::min<size_t>(cells.size() + static_cast<size_t>(trailing), model::kCellCount), 0);
  model::CardRecord record;
  std::copy(cells.begin(), cells.end(), record.bits.begin());
  record.bitCount = static_cast<int16_t>(cells.size());
  merged.record = PlacedRecord(record);
  return merged;
}

}  // namespace decode
