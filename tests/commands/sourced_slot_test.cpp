// The simulated slot fed from the readers people own: a recording, a live
// sound-card input (a file PCM standing in for the card), and a reader-writer
// (the emulator on a pseudo-terminal). The commands are the program's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "app/analyzer_main.h"
#include "app/refresh.h"
#include "flux/swipe_decoder.h"
#include "flux/swipe_synthesiser.h"
#include "flux/track_match.h"
#include "commands/capture_intervals.h"
#include "commands/read_card.h"
#include "commands/slot_rig.h"
#include "commands/write_card.h"
#include "kit/keys.h"
#include "platform/live_swipe_source.h"
#include "platform/msr_card_source.h"
#include "platform/recorded_swipe_source.h"
#include "platform/wav_file.h"
#include "support/alsa_file_input.h"
#include "support/msr_emulator.h"

namespace {

using testing_support::SlotRig;

constexpr const char* kTrack = ";4111111111111111=2912101123400001?";

// Lays out 22 zero cells, the coded characters, then zeros up to length. The last resize also
// cuts, so a length too small for the track loses its end: 35 characters of 5 cells already need
// 22 + 175 = 197.
std::vector<uint8_t> TrackCells(const char* text, size_t length) {
  std::vector<uint8_t> cells(22, 0);
  const std::vector<uint8_t> chars = platform::IsoTrackCells(text, 5);
  cells.insert(cells.end(), chars.begin(), chars.end());
  cells.resize(length, 0);
  return cells;
}

std::vector<float> Swipe(int rate) {
  flux::SwipeSynthesis how;
  how.sampleRate = rate;
  how.metresPerSecond = 0.7;
  how.snrDb = 25;
  how.quietSeconds = 0.3;
  return flux::SynthesiseSwipe(TrackCells(kTrack, 253), how);
}

// A negative bitCount would put the end before the beginning, so it is taken as an empty record.
std::vector<uint8_t> RecordCells(const model::CardRecord& r) {
  return {r.bits.begin(), r.bits.begin() + std::max<int>(0, r.bitCount)};
}

// The reference is the decoder run on the samples in memory, while the measured side gets them
// through the WAV file and the port. Both have to find the same transitions.
TEST(RecordedSwipe, FluxCaptureMeasuresTheRecordedIntervals) {
  constexpr int kRate = 48000;
  const std::vector<float> samples = Swipe(kRate);
  testing_support::TempWorkDir dir;
  ASSERT_EQ(platform::WriteWav(dir.path() / "swipe.wav", samples, kRate), "");
  platform::RecordedSwipeOpening opening = platform::RecordedSwipeSource::Open(dir.path() / "swipe.wav", 0);
  ASSERT_NE(opening.source, nullptr) << opening.failure;
  const std::vector<double> times = flux::DecodeSwipe(flux::Pcm{kRate, 1, samples}).flux.times;
  SlotRig rig(std::move(opening.source));
  app::StartUp(rig.analyzer);

  for (int pass = 0; pass < 2; ++pass) {  // the recording plays again for every command
    commands::Intervals intervals{};
    int count = 0;
    rig.analyzer.port.Announce(port::ParallelPort::Use::kRead);
    ASSERT_EQ(rig.analyzer.port.Claim(0x378, 0x379), "");
    ASSERT_EQ(commands::MeasureIntervals(rig.analyzer, intervals, count), commands::WaitEnd::kDone);
    rig.analyzer.port.Release();
    ASSERT_EQ(count, static_cast<int>(times.size()));
    // A status read is a microsecond of model time; each interval costs one
    // read more than it counts.
    for (size_t i = 0; i + 1 < times.size(); ++i)
      ASSERT_NEAR(intervals[i], (times[i + 1] - times[i]) * 1e6, 2.5) << "interval " << i;
    // No transition follows the last one, so its interval runs into the timeout. That is why n
    // times give n intervals, of which the loop above compares only the first n - 1.
    EXPECT_EQ(intervals[count - 1], commands::kIntervalTimeout);
  }
}

TEST(LiveSwipe, AReadListensShowsTheLevelAndTakesTheSwipeHeard) {
  constexpr int kRate = 48000;
  // Declared before the source and the rig, so it is destroyed after them and the input exists for
  // as long as they do.
  testing_support::AlsaFileInput input(Swipe(kRate));
  platform::LiveSwipeOpening opening = platform::LiveSwipeSource::Open("swipe");
  ASSERT_NE(opening.source, nullptr) << opening.failure;
  SlotRig rig(std::move(opening.source));
  app::StartUp(rig.analyzer);
  // ReadCard runs on this thread, so the key that it asks for has to be queued before the call.
  rig.terminal.Type(" ");
  commands::ReadCard(rig.analyzer);
  EXPECT_TRUE(testing_support::CarriesTrack(RecordCells(rig.analyzer.current()), platform::IsoTrackCells(kTrack, 5)));
  const std::string prompt = rig.Row(2);
  EXPECT_NE(prompt.find("Bitte Magnetkarte durchziehen und Taste dr"), std::string::npos) << prompt;
  EXPECT_NE(prompt.find("! Pegel "), std::string::npos) << prompt;
  EXPECT_EQ(rig.analyzer.port.Describe(0x378), "Audioeingang swipe");
}

// The bar is logarithmic, 6 dB a cell upwards from -60 dB, and the percentage is linear. A peak of
// 0.01 is -40 dB, so 20 / 6 = 3.3 gives 3 cells and 1%; 0.5 is -6 dB, so 54 / 6 gives 9 cells and
// 50%. A peak above 1 is held at ten cells and 100%.
TEST(LevelNote, ABarOfTenCellsOverSixtyDecibelsAndThePeakInPercent) {
  EXPECT_EQ(platform::LevelNote(0), "Pegel \xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA 0%");
  EXPECT_EQ(platform::LevelNote(0.001), "Pegel \xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA 0%");
  EXPECT_EQ(platform::LevelNote(0.01), "Pegel \xDB\xDB\xDB\xFA\xFA\xFA\xFA\xFA\xFA\xFA 1%");
  EXPECT_EQ(platform::LevelNote(0.5), "Pegel \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xFA 50%");
  EXPECT_EQ(platform::LevelNote(1.5), "Pegel \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB 100%");
}

// Nearness goes by ratio, not by difference. 130 is only 55 away from 75 and 80 away from 210, yet
// 210 / 130 = 1.62 is less than 130 / 75 = 1.73, so it counts as 210. The change falls between 120
// and 130, not at the halfway point of 142.5.
TEST(MsrCardSource, WrittenDensityIsTheNearerOfTheDevicesTwo) {
  EXPECT_EQ(platform::MsrDensityNear(60), devices::MsrDensity::k75Bpi);
  EXPECT_EQ(platform::MsrDensityNear(120), devices::MsrDensity::k75Bpi);
  EXPECT_EQ(platform::MsrDensityNear(130), devices::MsrDensity::k210Bpi);
  EXPECT_EQ(platform::MsrDensityNear(230), devices::MsrDensity::k210Bpi);
}

// Swipes a card through the emulator as soon as a command wants one.
class SwipingHand {
 public:
  // The thread starts here and keeps a reference to the device, so the device must outlive the
  // hand. If the wait gives up, nothing is swiped.
  explicit SwipingHand(testing_support::MsrEmulator& device)
      : thread_([&device] {
          if (device.WaitForCardWanted(10000)) device.Swipe();
        }) {}
  // Destroying a std::thread that is still joinable terminates the process. The join also means
  // that the swipe is over once the enclosing block ends, before the test looks at the device.
  ~SwipingHand() { thread_.join(); }

 private:
  std::thread thread_;
};

TEST(MsrCardSource, ACardReadEditedWrittenAndReadBackIsTheEditedCard) {
  for (int track : {1, 2}) {
    testing_support::MsrEmulator device;
    // Both tracks carry the same 5-bit text and differ in length and density: 240 cells at 75 per
    // inch make 3.2 inches, 696 at 210 about 3.3.
    const size_t length = track == 2 ? 240 : 696;
    device.SetTrack(track, TrackCells(kTrack, length));
    platform::MsrCardSourceOpening opening = platform::MsrCardSource::Open(device.path(), track);
    ASSERT_NE(opening.source, nullptr) << opening.failure;
    SlotRig rig(std::move(opening.source));
    commands::Analyzer& a = rig.analyzer;
    app::StartUp(a);
    a.bpi = static_cast<int16_t>(platform::MsrTrackBitsPerInch(track));
    {
      // The hand must exist before the command is called, because the command keeps this thread
      // busy while the other one waits to swipe.
      SwipingHand hand(device);
      rig.terminal.Type(" ");
      commands::ReadCard(a);
    }
    const std::vector<uint8_t> original = platform::IsoTrackCells(kTrack, 5);
    std::vector<uint8_t> read = RecordCells(a.current());
    ASSERT_TRUE(testing_support::StartsWithTrack(read, original)) << "track " << track;

    // The edit: another card number of the same length in the buffer.
    const std::vector<uint8_t> edited = platform::IsoTrackCells(";5412751234123456=2512101000000000?", 5);
    // The number of zeros ahead of the track is not assumed, so its place is searched for. The
    // edited text also has 35 characters, so it covers the old cells exactly and bitCount can stay
    // as it is.
    const auto at = std::search(read.begin(), read.end(), original.begin(), original.end()) - read.begin();
    std::copy(edited.begin(), edited.end(), a.current().bits.begin() + at);
    {
      SwipingHand hand(device);
      rig.terminal.Type(" ");  // after the device's report
      commands::WriteCard(a);
    }
    EXPECT_EQ(device.Density(track),
              track == 2 ? devices::MsrDensity::k75Bpi : devices::MsrDensity::k210Bpi);
    // Looks at the cells held by the emulator itself, so a mistake shared by the program's write
    // and read paths cannot hide here.
    EXPECT_TRUE(testing_support::StartsWithTrack(device.Track(track), edited)) << "track " << track;

    // The card is read back into another buffer, so the edited cells left in the first one cannot
    // pass for a successful read.
    a.currentBuffer = 1;
    {
      SwipingHand hand(device);
      rig.terminal.Type(" ");
      commands::ReadCard(a);
    }
    EXPECT_TRUE(testing_support::StartsWithTrack(RecordCells(a.current()), edited)) << "track " << track;
  }
}

// There is no SwipingHand here, so no card ever comes and the queued Esc is what ends the wait.
TEST(MsrCardSource, EscGivesUpTheWaitForTheCardAndTheDeviceIsReset) {
  testing_support::MsrEmulator device;
  platform::MsrCardSourceOpening opening = platform::MsrCardSource::Open(device.path(), 2);
  ASSERT_NE(opening.source, nullptr) << opening.failure;
  SlotRig rig(std::move(opening.source));
  app::StartUp(rig.analyzer);
  rig.terminal.Key(kit::key::kEsc);
  rig.terminal.Type(" ");
  rig.terminal.Idle();  // the user is at the keyboard while the device waits
  commands::CaptureIntervals(rig.analyzer);
  EXPECT_NE(rig.Row(2).find("Flussmessung abgebrochen"), std::string::npos) << rig.Row(2);
  // The emulator takes the reset on its own thread.
  for (int i = 0; i < 200 && device.CommandLetters().back() != 'a'; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop above polls for at most 200 times 10 ms, about two seconds. If the reset never
  // arrives, it simply runs out and this check fails.
  EXPECT_EQ(device.CommandLetters().back(), 'a');  // reset
}

}  // namespace
