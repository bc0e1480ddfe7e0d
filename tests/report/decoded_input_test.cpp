// Every input gives each track's cells in one form: a recording's with the
// times the clock recovery found, any other's untimed; only a stored track
// brings its record (window, coding, comment, the cells past its count).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "formats/input_file.h"
#include "report/track_result.h"
#include "storage/record_codec.h"
#include "support/file_bytes.h"
#include "support/iso_cells.h"
#include "support/track_match.h"

namespace {

namespace fs = std::filesystem;

// A track-2 card's data as ISO 7811 lays it down, with clocking zeros round it.
std::vector<uint8_t> CardCells() {
  std::vector<uint8_t> cells(22, 0);
  const std::vector<uint8_t> data = testing_support::IsoTrackCells(";4111111111111111=2512101?", 5);
  cells.insert(cells.end(), data.begin(), data.end());
  cells.insert(cells.end(), 22, 0);
  return cells;
}

std::string Bits(const std::vector<uint8_t>& cells) {
  std::string text;
  for (uint8_t c : cells) text += c ? '1' : '0';
  return text;
}

// A record file's record: a comment, and a cell set past its count, which
// only the record keeps.
model::CardRecord StoredCard() {
  const std::vector<uint8_t> cells = CardCells();
  model::CardRecord record;
  std::copy(cells.begin(), cells.end(), record.bits.begin());
  record.bitCount = static_cast<int16_t>(cells.size());
  record.bits[cells.size() + 3] = 1;
  record.comment = "Testkarte";
  return record;
}

struct InputCase {
  const char* name;
  const char* file;
  std::function<void(const fs::path&)> write;
  bool stored;  // the track brings its record
  bool timed;   // a clock recovered its cells from a recording
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

void WriteText(const fs::path& path, const std::string& text) {
  testing_support::WriteBytes(path, {text.begin(), text.end()});
}

const InputCase kInputs[] = {
    {"record_file", "card.dat",
     [](const fs::path& p) {
       const storage::RecordBytes bytes = storage::EncodeRecord(StoredCard());
       testing_support::WriteBytes(p, {bytes.begin(), bytes.end()});
     },
     true, false},
    {"bit_text", "card.txt", [](const fs::path& p) { WriteText(p, Bits(CardCells()) + "\n"); }, false, false},
    {"json_without_record", "card.json",
     [](const fs::path& p) { WriteText(p, "{\"tracks\": [{\"bits\": \"" + Bits(CardCells()) + "\"}]}\n"); },
     false, false},
    {"typed_swipe", "swipes.txt", [](const fs::path& p) { WriteText(p, ";4111111111111111=2512101?\n"); }, false, false},
    {"recording", "swipe.wav",
     [](const fs::path& p) { ASSERT_FALSE(formats::WriteSwipe({p.string(), false, false}, CardCells(), {})); }, false,
     true},
};

class InputTrackForm : public testing::TestWithParam<InputCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("input-track-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(InputTrackForm, CellsInOneFormRecordOnlyWhereStored) {
  const InputCase& c = GetParam();
  const fs::path path = dir_ / c.file;
  c.write(path);
  std::istringstream none;
  const formats::InputReading input = formats::ReadInput(path.string(), none);
  ASSERT_FALSE(input.error) << *input.error;
  ASSERT_EQ(input.tracks.size(), 1U);
  const formats::InputTrack& track = input.tracks.front();
  const std::vector<uint8_t> card = testing_support::IsoTrackCells(";4111111111111111=2512101?", 5);
  EXPECT_TRUE(testing_support::CarriesTrack(track.cells.Values(), card));

  ASSERT_EQ(track.record.has_value(), c.stored);
  if (c.stored) {
    EXPECT_EQ(track.cells.Values(), CardCells());
    EXPECT_EQ(track.record->comment, "Testkarte");
    EXPECT_EQ(track.record->bits[CardCells().size() + 3], 1);
  }

  EXPECT_EQ(!track.cells.fluxTimes.empty(), c.timed);
  if (c.timed) {
    EXPECT_LT(track.cells.start, track.cells.end);
    for (size_t i = 1; i < track.cells.cells.size(); ++i) {
      EXPECT_LE(track.cells.cells[i - 1].end, track.cells.cells[i].start + 1e-9) << "cell " << i;
    }
  } else {
    for (const flux::RecoveredCell& cell : track.cells.cells) EXPECT_EQ(cell.confidence, 1.f);
  }

  // The report carries the same cells on, and the record where the input is a record file.
  const std::vector<report::TrackResult> results = report::DecodeInput(input, 0, false);
  ASSERT_EQ(results.size(), 1U);
  EXPECT_EQ(results[0].cells.Values(), track.cells.Values());
  EXPECT_EQ(results[0].cells.fluxTimes, track.cells.fluxTimes);
  EXPECT_EQ(results[0].Timed(), c.timed);
  EXPECT_EQ(results[0].record.has_value(), c.stored);
  EXPECT_EQ(results[0].reading.status, decode::TrackStatus::Ok);
  EXPECT_EQ(results[0].reading.text, ";4111111111111111=2512101?");
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputTrackForm, testing::ValuesIn(kInputs),
                         [](const auto& param) { return std::string(param.param.name); });

// The decoding of a stored track reads what lies past its count, as the
// analyzer does: the LRC after the end sentinel may stand there.
TEST(StoredTrackDecoding, ReadsCellsPastTheCount) {
  const std::vector<uint8_t> data = testing_support::IsoTrackCells(";123?", 5);
  model::CardRecord record;
  std::copy(data.begin(), data.end(), record.bits.begin());
  record.bitCount = static_cast<int16_t>(data.size() - 5);  // the count ends before the LRC
  const report::TrackResult stored = report::DecodeStoredTrack(record, 0, false);
  const report::TrackResult cellsOnly = report::DecodeTrackResult(stored.cells, 0, false);
  EXPECT_EQ(stored.cells.Values(), std::vector<uint8_t>(data.begin(), data.end() - 5));
  EXPECT_TRUE(stored.reading.lrcOk);
  EXPECT_FALSE(cellsOnly.reading.lrcOk);
}

}  // namespace
