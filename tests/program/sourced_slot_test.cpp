// The simulated slot fed from the readers people own: a recording, a live
// sound-card input (a file PCM standing in for the card), and a reader-writer
// (the emulator on a pseudo-terminal). The commands are the program's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "tui/app/analyzer_main.h"
#include "tui/app/refresh.h"
#include "flux/swipe_decoder.h"
#include "flux/swipe_synthesiser.h"
#include "support/track_match.h"
#include "tui/commands/capture_intervals.h"
#include "tui/commands/read_card.h"
#include "support/slot_rig.h"
#include "tui/commands/write_card.h"
#include "decode/track_reading.h"
#include "tui/kit/keys.h"
#include "readers/live_swipe_source.h"
#include "readers/msr_card_source.h"
#include "readers/recorded_swipe_file.h"
#include "platform/wav_file.h"
#include "slot/swipe_listener.h"
#include "support/alsa_file_input.h"
#include "support/given_swipe.h"
#include "support/iso_cells.h"
#include "support/synthetic_swipe.h"
#include "support/msr_emulator.h"
#include "support/session_commands.h"

namespace {

using testing_support::IsoTrackCells;
using testing_support::SlotRig;

constexpr const char* kTrack = ";4111111111111111=2912101123400001?";

std::vector<float> Swipe(int rate) {
  flux::SwipeSynthesis how;
  how.sampleRate = rate;
  how.metresPerSecond = 0.7;
  how.snrDb = 25;
  how.quietSeconds = 0.3;
  return testing_support::SwipeSamples({.text = kTrack, .leadingZeros = 22, .length = 253}, how);
}

// A negative bitCount would put the end before the beginning; the max makes it an empty range.
std::vector<uint8_t> RecordCells(const model::CardRecord& r) {
  return {r.bits.begin(), r.bits.begin() + std::max<int>(0, r.bitCount)};
}

TEST(RecordedSwipe, FluxCaptureMeasuresTheRecordedIntervals) {
  constexpr int kRate = 48000;
  const std::vector<float> samples = Swipe(kRate);
  testing_support::TempWorkDir dir;
  ASSERT_EQ(platform::WriteWav(dir.path() / "swipe.wav", samples, kRate), "");
  readers::RecordedSwipeOpening opening = readers::OpenRecordedSwipe(dir.path() / "swipe.wav", 0);
  ASSERT_NE(opening.source, nullptr) << opening.failure;
  const flux::SwipeResult decoded = flux::DecodeSwipe(flux::Pcm{kRate, 1, samples});
  ASSERT_EQ(decoded.status, flux::SwipeStatus::kDecoded) << decoded.message;
  const std::vector<double>& times = decoded.swipes.front().fluxTimes;
  SlotRig rig(std::move(opening.source));
  app::StartUp(rig.session, rig.io);

  for (int pass = 0; pass < 2; ++pass) {  // the recording plays again for every command
    commands::Intervals intervals{};
    int count = 0;
    rig.slot.Announce(slot::CardHandover::Use::kRead);
    ASSERT_EQ(rig.io.port.Claim(0x378, 0x379), "");
    ASSERT_EQ(commands::MeasureIntervals(rig.io, rig.session.ports, intervals, count), commands::WaitEnd::kDone);
    rig.io.port.Release();
    // The first transition ends the wait and the quiet after the card ends the last interval, so
    // the count equals the number of transitions: three transitions give two measured intervals
    // and one timeout.
    ASSERT_EQ(count, static_cast<int>(times.size()));
    // A status read is a microsecond of model time; each interval costs one
    // read more than it counts.
    for (size_t i = 0; i + 1 < times.size(); ++i)
      ASSERT_NEAR(intervals[i], (times[i + 1] - times[i]) * 1e6, 2.5) << "interval " << i;
    EXPECT_EQ(intervals[count - 1], commands::kIntervalTimeout);
  }
}

TEST(SourcedSwipe, ATrackHandedOverFromItsStartSentinelOnReadsBackExactly) {
  // No zeros lead the first 1, and none follow the LRC.
  const std::vector<uint8_t> cells = IsoTrackCells(kTrack, 5);
  SlotRig rig(std::make_unique<testing_support::GivenSwipe>(
      slot::StripeSwipe(cells, 75)));
  app::StartUp(rig.session, rig.io);
  rig.terminal.Type(" ");
  testing_support::ReadCard(rig.session, rig.io);
  EXPECT_EQ(RecordCells(rig.session.current()), cells);
}

// A recording as a user brings it: a clean swipe, a noisy one that speeds
// up, one swiped from the far end, and a card whose record starts after two
// zero cells, as transit and access cards do.
struct Recording {
  const char* name;
  flux::SwipeSynthesis how;
  size_t leadingZeros = 22;
};

TEST(RecordedSwipe, TheReadShowsExactlyTheCellsTheSwipeDecoderFinds) {
  constexpr int kRate = 44100;
  auto with = [](auto change) {
    flux::SwipeSynthesis how;
    how.sampleRate = kRate;
    how.metresPerSecond = 0.6;
    how.snrDb = 30;
    how.quietSeconds = 0.3;
    change(how);
    return how;
  };
  const Recording recordings[] = {
      {"clean", with([](auto&) {})},
      {"noisy and speeding up", with([](auto& how) {
         how.snrDb = 12;
         how.acceleration = 0.3;
         how.seed = 5;
       })},
      {"from the far end", with([](auto& how) { how.reversed = true; })},
      {"two zeros before the record", with([](auto&) {}), 2},
  };
  for (const Recording& r : recordings) {
    const std::vector<float> samples = testing_support::SwipeSamples({.text = kTrack, .leadingZeros = r.leadingZeros, .length = 253}, r.how);
    testing_support::TempWorkDir dir;
    ASSERT_EQ(platform::WriteWav(dir.path() / "swipe.wav", samples, kRate), "") << r.name;
    const flux::SwipeResult decoded = flux::DecodeSwipe(platform::ReadWav(dir.path() / "swipe.wav").pcm);
    ASSERT_EQ(decoded.status, flux::SwipeStatus::kDecoded) << r.name;
    readers::RecordedSwipeOpening opening = readers::OpenRecordedSwipe(dir.path() / "swipe.wav", 0);
    ASSERT_NE(opening.source, nullptr) << opening.failure;
    SlotRig rig(std::move(opening.source));
    app::StartUp(rig.session, rig.io);
    rig.terminal.Type(" ");
    testing_support::ReadCard(rig.session, rig.io);
    EXPECT_EQ(RecordCells(rig.session.current()), decoded.swipes.front().Values()) << r.name;
  }
}

TEST(LiveSwipe, AReadListensShowsTheLevelAndTakesTheSwipeHeard) {
  constexpr int kRate = 48000;
  // Declared before the rig, so it is destroyed after it and outlives the source that listens to
  // it.
  testing_support::AlsaFileInput input(Swipe(kRate));
  readers::LiveSwipeOpening opening = readers::LiveSwipeSource::Open("swipe");
  ASSERT_NE(opening.source, nullptr) << opening.failure;
  SlotRig rig(std::move(opening.source));
  app::StartUp(rig.session, rig.io);
  rig.terminal.Type(" ");
  testing_support::ReadCard(rig.session, rig.io);
  EXPECT_TRUE(testing_support::CarriesTrack(RecordCells(rig.session.current()), IsoTrackCells(kTrack, 5)));
  const std::string prompt = rig.Row(2);
  EXPECT_NE(prompt.find("Bitte Magnetkarte durchziehen und Taste dr"), std::string::npos) << prompt;
  EXPECT_NE(prompt.find("! Pegel "), std::string::npos) << prompt;
  EXPECT_EQ(rig.io.port.Describe(0x378), "Audioeingang swipe");
}

TEST(LevelNote, ABarOfTenCellsOverSixtyDecibelsAndThePeakInPercent) {
  // Sixty decibels over ten cells make 6 dB a cell. 0xDB is the full block and 0xFA the dot in
  // code page 437.
  EXPECT_EQ(slot::LevelNote(0), "Pegel \xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA 0%");
  EXPECT_EQ(slot::LevelNote(0.001), "Pegel \xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA 0%");
  // 0.01 is -40 dB, 20 above the floor, and 20 / 6 = 3.3 gives three cells. 0.5 is -6.02 dB, 53.98
  // above it, and 8.997 gives nine, so the bar rounds to the nearest cell and does not cut.
  EXPECT_EQ(slot::LevelNote(0.01), "Pegel \xDB\xDB\xDB\xFA\xFA\xFA\xFA\xFA\xFA\xFA 1%");
  EXPECT_EQ(slot::LevelNote(0.5), "Pegel \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xFA 50%");
  // A peak above full scale is held to a full bar and 100%.
  EXPECT_EQ(slot::LevelNote(1.5), "Pegel \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB 100%");
}

TEST(MsrCardSource, WrittenDensityIsTheNearerOfTheDevicesTwo) {
  // The change lies between 120 and 130, below the midpoint of 142.5, so nearness here fits a
  // ratio and not a difference: 120 is 1.6 times 75 and 210 is 1.75 times 120, but 130 is 1.73
  // times 75 and 210 is 1.62 times 130.
  EXPECT_EQ(readers::MsrDensityNear(60), devices::MsrDensity::k75Bpi);
  EXPECT_EQ(readers::MsrDensityNear(120), devices::MsrDensity::k75Bpi);
  EXPECT_EQ(readers::MsrDensityNear(130), devices::MsrDensity::k210Bpi);
  EXPECT_EQ(readers::MsrDensityNear(230), devices::MsrDensity::k210Bpi);
}

// Swipes a card through the emulator as soon as a command wants one.
class SwipingHand {
 public:
  // The thread starts waiting at once, so the hand has to exist before the command that blocks on
  // the device. It swipes once, or not at all if no card is wanted in time, so a further command
  // needs a new hand. The device is held by reference and must outlive it.
  explicit SwipingHand(testing_support::MsrEmulator& device)
      : thread_([&device] {
          if (device.WaitForCardWanted(10000)) device.Swipe();
        }) {}
  // Holds the end of the scope until the swipe is over; destroying a joinable thread would
  // terminate the program.
  ~SwipingHand() { thread_.join(); }

 private:
  std::thread thread_;
};

struct MsrTrackCase {
  const char* name;
  int track;
  int bitsPerChar;
  const char* text;
  const char* edited;  // as long as text
  testing_support::MsrConduct conduct;
};

// Printed by name, so the test's name is the same on every run.
void PrintTo(const MsrTrackCase& c, std::ostream* os) { *os << c.name; }

testing_support::MsrConduct OlderModel() {
  testing_support::MsrConduct older;
  older.rawReadFromFirstOne = false;
  older.writesOwnLeadingZeros = false;
  older.powersUpInLowCoercivity = false;
  return older;
}

// A card as the device wrote it: its leading zeros, the track, zeros to the end.
std::vector<uint8_t> DeviceStripe(const MsrTrackCase& c, const char* text) {
  return testing_support::FramedTrackCells({.text = text,
                                           .bitsPerChar = c.bitsPerChar,
                                           .leadingZeros = devices::MsrDefaultLeadingZeros(c.track),
                                           .trailingZeros = 60});
}

class MsrCardSourceTracks : public testing::TestWithParam<MsrTrackCase> {};

// Reads the card, lays an edited track over the same cells of the record, writes it and reads it
// back, with a fresh hand for each of the three swipes. An ASSERT that fails on the way ends the
// test before a later step works on a bad record.
TEST_P(MsrCardSourceTracks, EnterReadsTheTrackExactlyAndF2WritesWhatReadsBack) {
  const MsrTrackCase& c = GetParam();
  testing_support::MsrEmulator device(testing_support::MsrEmulator::Behaviour::kFaithful,
                                      testing_support::MsrEmulator::Transport::kSerial, c.conduct);
  device.SetTrack(c.track, DeviceStripe(c, c.text));
  readers::MsrCardSourceOpening opening = readers::MsrCardSource::Open(device.path(), c.track);
  ASSERT_NE(opening.source, nullptr) << opening.failure;
  SlotRig rig(std::move(opening.source));
  model::Session& a = rig.session;
  app::StartUp(a, rig.io);
  const auto bpi = static_cast<int16_t>(readers::MsrTrackBitsPerInch(c.track));
  {
    SwipingHand hand(device);
    rig.terminal.Type(" ");
    testing_support::ReadCard(a, rig.io);
  }
  decode::TrackReading read = decode::BestReading(a.current(), 0);
  EXPECT_EQ(read.status, decode::TrackStatus::Ok);
  EXPECT_EQ(read.text, c.text);
  ASSERT_TRUE(testing_support::StartsWithTrack(RecordCells(a.current()), IsoTrackCells(c.text, c.bitsPerChar)));

  // The edit: another track of the same length in the buffer.
  const std::vector<uint8_t> original = IsoTrackCells(c.text, c.bitsPerChar);
  const std::vector<uint8_t> edited = IsoTrackCells(c.edited, c.bitsPerChar);
  std::vector<uint8_t> cells = RecordCells(a.current());
  // The search returns the end when the track is absent, which would put the copy behind the
  // cells; the ASSERT above rules that out. The offset counts from bits.begin(), where RecordCells
  // starts as well. The copy covers the LRC too, as both tracks carry their own.
  const auto at = std::search(cells.begin(), cells.end(), original.begin(), original.end()) - cells.begin();
  std::copy(edited.begin(), edited.end(), a.current().bits.begin() + at);
  {
    SwipingHand hand(device);
    rig.terminal.Type(" ");  // after the device's report
    testing_support::WriteCard(a, rig.io, bpi);
  }
  EXPECT_EQ(device.Density(c.track), c.track == 2 ? devices::MsrDensity::k75Bpi : devices::MsrDensity::k210Bpi);
  EXPECT_TRUE(testing_support::StartsWithTrack(device.Track(c.track), edited));

  a.currentBuffer = 1;
  {
    SwipingHand hand(device);
    rig.terminal.Type(" ");
    testing_support::ReadCard(a, rig.io);
  }
  EXPECT_EQ(decode::BestReading(a.current(), 0).text, c.edited);
}

// The names become part of the test names, where the framework accepts letters, digits and
// underscores and wants no two alike. The fourth row repeats the texts of the second, so a
// difference between their results comes from the conduct.
INSTANTIATE_TEST_SUITE_P(
    Tracks, MsrCardSourceTracks,
    testing::Values(
        MsrTrackCase{"Track1", 1, 7, "%B6011000990139424^DOE/JANE^2712101000000000000?",
                     "%B5412751234123456^DOE/JOHN^2512101000000000000?", {}},
        MsrTrackCase{"Track2", 2, 5, ";6011000990139424=2712101000000000?", ";5412751234123456=2512101000000000?", {}},
        MsrTrackCase{"Track3", 3, 5, ";011234567890123445=724724100000000000030300?",
                     ";019876543210987654=724724100000000000030300?", {}},
        MsrTrackCase{"Track2OlderModel", 2, 5, ";6011000990139424=2712101000000000?",
                     ";5412751234123456=2512101000000000?", OlderModel()}),
    [](const testing::TestParamInfo<MsrTrackCase>& p) { return std::string(p.param.name); });

TEST(MsrCardSource, LowCoercivityAsChosenIsSetBeforeTheWrite) {
  testing_support::MsrEmulator device;
  readers::MsrCardSourceOpening opening =
      readers::MsrCardSource::Open(device.path(), 2, devices::MsrCoercivity::kLow);
  ASSERT_NE(opening.source, nullptr) << opening.failure;
  SlotRig rig(std::move(opening.source));
  app::StartUp(rig.session, rig.io);
  {
    SwipingHand hand(device);
    rig.terminal.Type(" ");
    testing_support::WriteCard(rig.session, rig.io);
  }
  const std::string letters = device.CommandLetters();
  // The order of the letters shows that low coercivity was set and then checked, the absence of x
  // that high was not chosen on the way, and the last line what the device was left with.
  EXPECT_NE(letters.find("yd"), std::string::npos) << letters << ": ESC y, then its check";
  EXPECT_EQ(letters.find('x'), std::string::npos) << letters;
  EXPECT_FALSE(device.HighCoercivity());
}

TEST(MsrCardSource, AReadErrorShowsTheDataAndSaysSoOnThePromptLine) {
  testing_support::MsrEmulator device;
  // Only the track number and the bits per character of this case are used; the cells come from
  // the second argument.
  device.SetTrack(2, DeviceStripe({"", 2, 5, kTrack, kTrack, {}}, kTrack));
  readers::MsrCardSourceOpening opening = readers::MsrCardSource::Open(device.path(), 2);
  ASSERT_NE(opening.source, nullptr) << opening.failure;
  SlotRig rig(std::move(opening.source));
  app::StartUp(rig.session, rig.io);
  // A plain thread, because SwipingHand swipes without an error. It is joined by hand, so no
  // ASSERT may stand before the join: a return there would destroy a joinable thread and end the
  // program.
  std::thread hand([&device] {
    if (device.WaitForCardWanted(10000)) device.SwipeWithReadError();
  });
  rig.terminal.Type(" ");
  testing_support::ReadCard(rig.session, rig.io);
  hand.join();
  EXPECT_EQ(decode::BestReading(rig.session.current(), 0).text, kTrack);
  EXPECT_NE(rig.Row(2).find("Gerät meldet einen Lesefehler"), std::string::npos) << rig.Row(2);
}

TEST(MsrCardSource, ARawReadThatStartsAtTheStartSentinelReadsBackWhole) {
  // A raw read starts at the first 1; the cells fill whole bytes, so the
  // device pads none. The record holds them after the leading zeros the
  // device writes, as the card does.
  std::vector<uint8_t> cells = IsoTrackCells(kTrack, 5);
  // Rounds up to whole bytes: 180 cells give 187 / 8 = 23 bytes, so 184 cells, 4 of them added
  // zeros.
  cells.resize((cells.size() + 7) / 8 * 8, 0);
  for (int track : {1, 2}) {
    testing_support::MsrEmulator device;
    device.SetTrack(track, cells);
    readers::MsrCardSourceOpening opening = readers::MsrCardSource::Open(device.path(), track);
    ASSERT_NE(opening.source, nullptr) << opening.failure;
    SlotRig rig(std::move(opening.source));
    app::StartUp(rig.session, rig.io);
    {
      SwipingHand hand(device);
      rig.terminal.Type(" ");
      testing_support::ReadCard(rig.session, rig.io);
    }
    EXPECT_EQ(RecordCells(rig.session.current()), devices::WithLeadingZeros(cells, track))
        << "track " << track << ", after the zeros the device writes before it";
  }
}

TEST(MsrCardSource, EscGivesUpTheWaitForTheCardAndTheDeviceIsReset) {
  testing_support::MsrEmulator device;
  readers::MsrCardSourceOpening opening = readers::MsrCardSource::Open(device.path(), 2);
  ASSERT_NE(opening.source, nullptr) << opening.failure;
  SlotRig rig(std::move(opening.source));
  app::StartUp(rig.session, rig.io);
  // Nothing swipes a card here, so the Esc at the head of the queue is what has to end the wait.
  rig.terminal.Key(kit::key::kEsc);
  rig.terminal.Type(" ");
  rig.terminal.Idle();  // the user is at the keyboard while the device waits
  testing_support::CaptureIntervals(rig.session, rig.io);
  EXPECT_NE(rig.Row(2).find("Flussmessung abgebrochen"), std::string::npos) << rig.Row(2);
  // The emulator takes the reset on its own thread.
  for (int i = 0; i < 200 && device.CommandLetters().back() != 'a'; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop above waits 200 times 10 ms, about two seconds, so a reset that does not come fails
  // here and does not hang the test.
  EXPECT_EQ(device.CommandLetters().back(), 'a');  // reset
}

}  // namespace
