/*
 * Checks that several reads of one track are brought to a common position and direction and then
 * voted into one. The helpers turn a text or a string of cells into bare track cells, and Read
 * flips chosen cells, adds zeros and may reverse the result to imitate a swipe. The tests feed
 * such reads to AlignReads or MergeReads and compare the outcome with the undamaged track. Coded
 * tracks are voted by character, a stream without coding by cell.
 */
#include "decode/read_vote.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "decode/read_alignment.h"
#include "decode/track_building.h"

namespace {

using Cells = std::vector<uint8_t>;

constexpr const char* kTrack2 = ";5555555555554444=2705201123400001?";

// A MetroCard's documented cell stream (no ISO coding), from a published read.
constexpr const char* kMetroCard =
    "0011010111110100111111110000000000000000000000000000000000000000000011111111111111000000000000111000100000"
    "010100001000000000110111010111110100111111110000000000000000000000000000000000000000000011111111111111000000"
    "000000111000100000010100001000";

// Builds the track without leading zeros, so character k of a 5-bit track starts at cell 5 * k;
// the flipped indexes below rely on that. The check is an EXPECT because a fatal ASSERT cannot
// stand in a function that returns a value.
Cells TrackCells(const char* text, int track) {
  const decode::TrackBuild b = decode::BuildTrack(text, track, 0);
  EXPECT_FALSE(b.error);
  const Cells cells(b.record.bits.begin(), b.record.bits.begin() + b.record.bitCount);
  // Without its clocking zeros: each read below gets a lead-in of its own.
  const auto last = std::find(cells.rbegin(), cells.rend(), 1);
  return {cells.begin(), last.base()};
}

Cells StreamCells(const char* bits) {
  Cells cells;
  for (const char* c = bits; *c; ++c) cells.push_back(*c == '1');
  return cells;
}

// One read: zeros before and after, perhaps backwards, perhaps with cells flipped.
struct Swipe {
  int leadIn = 20;
  int trailing = 20;
  bool reversed = false;
  std::vector<int> flipped;  // indexes into the track's cells
};

// Flips come first, while the indexes still count from the track's first cell, and the reversal
// last, so a flip hits the same track cell in either direction. Lead-in, track and trailing zeros
// together must fit the record's bits.
decode::TrackRead Read(const Cells& track, const Swipe& s) {
  Cells cells = track;
  for (int i : s.flipped) cells[static_cast<size_t>(i)] ^= 1;
  cells.insert(cells.begin(), static_cast<size_t>(s.leadIn), 0);
  cells.insert(cells.end(), static_cast<size_t>(s.trailing), 0);
  if (s.reversed) std::reverse(cells.begin(), cells.end());
  decode::TrackRead read;
  std::copy(cells.begin(), cells.end(), read.record.bits.begin());
  read.record.bitCount = static_cast<int16_t>(cells.size());
  return read;
}

// The cells of the frame [first, end) as one read has them.
Cells OnFrame(const decode::AlignedRead& r, int first, int end) {
  Cells cells;
  for (int i = first; i < end; ++i) cells.push_back(r.At(i));
  return cells;
}

TEST(AlignReads, LinesUpAnIsoTrackAndAStreamWhateverTheLeadInAndDirection) {
  for (const Cells& track : {TrackCells(kTrack2, 2), StreamCells(kMetroCard)}) {
    const std::vector<decode::TrackRead> reads = {Read(track, {.leadIn = 22, .flipped = {}}),
                                                  Read(track, {.leadIn = 61, .trailing = 5, .reversed = true, .flipped = {}}),
                                                  Read(track, {.leadIn = 3, .trailing = 90, .flipped = {}})};
    const std::vector<decode::AlignedRead> aligned = decode::AlignReads(reads);
    ASSERT_EQ(aligned.size(), 3u);
    const int end = aligned[0].content.end;
    EXPECT_GT(end, 100);
    EXPECT_FALSE(aligned[0].reversed);
    EXPECT_TRUE(aligned[1].reversed);
    // The margin of ten cells is wider than the shortest lead-in (3) and the shortest trailing run
    // (5), so it also compares positions that a read did not record.
    for (const decode::AlignedRead& r : aligned) EXPECT_EQ(OnFrame(r, -10, end + 10), OnFrame(aligned[0], -10, end + 10));
  }
}

TEST(MergeReads, ThreeReadsDamagedInDifferentPlacesGiveTheCleanTrack) {
  const Cells track = TrackCells(kTrack2, 2);
  // Characters 4, 12 and 25 (from 0) each lose a cell in one read.
  const std::vector<decode::TrackRead> reads = {Read(track, {.leadIn = 22, .flipped = {4 * 5 + 1}}),
                                                Read(track, {.leadIn = 40, .reversed = true, .flipped = {12 * 5 + 3}}),
                                                Read(track, {.leadIn = 9, .flipped = {25 * 5}})};
  // One flipped cell breaks the odd parity of its character, so no read is Ok alone. Cells 21, 63
  // and 125 lie in characters 4, 12 and 25, so two reads outvote the third at each.
  for (const decode::TrackRead& r : reads) EXPECT_NE(decode::BestReading(r.record, 0).status, decode::TrackStatus::Ok);
  const decode::MergedTrack merged = decode::MergeReads(reads);
  const decode::TrackReading reading = decode::BestReading(merged.record, merged.bitsPerChar);
  EXPECT_EQ(reading.status, decode::TrackStatus::Ok);
  EXPECT_EQ(reading.text, kTrack2);
  EXPECT_EQ(merged.bitsPerChar, 5);
  EXPECT_TRUE(merged.WithoutMajority().empty());
  ASSERT_EQ(merged.votes.size(), std::string(kTrack2).size() + 1);  // the LRC too
  for (size_t k = 0; k < merged.votes.size(); ++k) {
    EXPECT_EQ(merged.votes[k].agreeing, k == 4 || k == 12 || k == 25 ? 2 : 3) << k;
    EXPECT_EQ(merged.votes[k].covering, 3) << k;
  }
  EXPECT_FALSE(merged.weighted);
}

// Both tracks are valid in themselves, so parity cannot settle the dispute. Changing 7 to 8 also
// turns the LRC's data bits from 0x0F to 0x00, which leaves two characters where one read stands
// against one.
TEST(MergeReads, TwoReadsThatDisagreeLeaveTheCharacterWithoutMajority) {
  const std::vector<decode::TrackRead> reads = {Read(TrackCells(kTrack2, 2), {}),
                                                Read(TrackCells(";5555555555554444=2805201123400001?", 2), {})};
  const decode::MergedTrack merged = decode::MergeReads(reads);
  EXPECT_EQ(merged.WithoutMajority(), (std::vector<int>{19, 35}));  // the expiry's 7 (the start sentinel is 0), the LRC
}

TEST(MergeReads, TheClockRecoverysConfidenceDecidesATieButMakesNoMajority) {
  std::vector<decode::TrackRead> reads = {Read(TrackCells(kTrack2, 2), {}),
                                          Read(TrackCells(";5555555555554444=2805201123400001?", 2), {})};
  // One value per cell of the record. The second read's 0.9 outweighs 0.2, so the merged text
  // takes its 8, yet agreement stays at one of two and both characters remain listed.
  reads[0].confidence.assign(static_cast<size_t>(reads[0].record.bitCount), 0.2f);
  reads[1].confidence.assign(static_cast<size_t>(reads[1].record.bitCount), 0.9f);
  const decode::MergedTrack merged = decode::MergeReads(reads);
  EXPECT_TRUE(merged.weighted);
  EXPECT_EQ(decode::BestReading(merged.record, 5).text, ";5555555555554444=2805201123400001?");
  EXPECT_EQ(merged.WithoutMajority(), (std::vector<int>{19, 35}));
}

TEST(MergeReads, AStreamWithoutCodingIsVotedCellByCell) {
  const Cells stream = StreamCells(kMetroCard);
  const std::vector<decode::TrackRead> reads = {Read(stream, {.leadIn = 4, .flipped = {30}}),
                                                Read(stream, {.leadIn = 12, .reversed = true, .flipped = {100}}),
                                                Read(stream, {.leadIn = 7, .flipped = {200, 201}})};
  const decode::MergedTrack merged = decode::MergeReads(reads);
  // A width of 0 reports that no character coding applies. The damaged cells differ from read to
  // read, so two of three reads still agree on each.
  EXPECT_EQ(merged.bitsPerChar, 0);
  EXPECT_TRUE(merged.WithoutMajority().empty());
  const Cells cells(merged.record.bits.begin(), merged.record.bits.begin() + merged.record.bitCount);
  // Zeros may surround the stream in the merged record, so it is searched for rather than
  // compared; a match also shows that the forward order was kept.
  EXPECT_NE(std::search(cells.begin(), cells.end(), stream.begin(), stream.end()), cells.end());
}

}  // namespace
