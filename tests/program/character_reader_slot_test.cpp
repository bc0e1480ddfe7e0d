// A keyboard-wedge or HID reader behind the analyzer's slot: Enter reads,
// and the screen shows the track as it shows any other reader's.

#include <gtest/gtest.h>

#include "decode/track_reading.h"
#include "readers/character_card_source.h"
#include "readers/hid_swipe_reader.h"
#include "readers/keyboard_wedge_reader.h"
#include "support/file_bytes.h"
#include "support/key_event_stream.h"
#include "support/session_commands.h"
#include "support/slot_rig.h"
#include "tui/app/analyzer_main.h"

namespace {

// Each track has its own start character, '%' for track 1 and ';' for track 2, and both end with
// '?', so the two can be told apart in one run of keys.
constexpr const char* kTrack1 = "%B4111111111111111^DOE/JOHN^2912101?";
constexpr const char* kTrack2 = ";4111111111111111=2912101123400001?";

// The file lives in the given directory, so that object has to outlast the reader opened on the
// path.
std::string Written(const testing_support::TempWorkDir& dir, const char* name, const std::vector<uint8_t>& bytes) {
  const std::string path = (dir.path() / name).string();
  testing_support::WriteBytes(path, bytes);
  return path;
}

TEST(CharacterReaderSlot, AKeyboardReadShowsTrackTwoOrTheTrackAsked) {
  // Track 0 asks for no particular one and gets track 2, although track 1 is typed first; 1 gets
  // track 1.
  for (const int track : {0, 1}) {
    testing_support::TempWorkDir files;
    const std::string keys = Written(files, "keys.bin",
                                     testing_support::KeyEventStream().Type(std::string(kTrack1) + kTrack2).Enter().bytes());
    std::string failure;
    auto reader = readers::KeyboardWedgeReader::Open(keys, failure);
    ASSERT_NE(reader, nullptr) << failure;
    testing_support::SlotRig rig(std::make_unique<readers::CharacterCardSource>(std::move(reader), track));
    app::StartUp(rig.session, rig.io);
    // The key is scripted beforehand because ReadCard runs to its end within the one call.
    rig.terminal.Type(" ");
    testing_support::ReadCard(rig.session, rig.io);
    const decode::TrackReading reading = decode::BestReading(rig.session.current(), 0);
    EXPECT_EQ(reading.status, decode::TrackStatus::Ok);
    EXPECT_EQ(reading.text, track == 1 ? kTrack1 : kTrack2);
    EXPECT_NE(rig.Row(2).find("aus Zeichen gebaut"), std::string::npos) << rig.Row(2);
  }
}

TEST(CharacterReaderSlot, AnUnreadTrackReadsNothingAndSaysWhy) {
  testing_support::TempWorkDir files;
  // Only track 1 has text; track 2 is empty and carries the nonzero status 2. Since track 2 is the
  // one asked for, the good track 1 must not be shown in its place.
  const std::string report = Written(files, "report.bin", testing_support::HidReport({kTrack1, "", ""}, {0, 2, 0}));
  std::string failure;
  auto reader = readers::HidSwipeReader::Open(report, failure);
  ASSERT_NE(reader, nullptr) << failure;
  testing_support::SlotRig rig(std::make_unique<readers::CharacterCardSource>(std::move(reader), 2));
  app::StartUp(rig.session, rig.io);
  rig.terminal.Type(" ");
  testing_support::ReadCard(rig.session, rig.io);
  // A failed read has to leave the current record empty, so that older cells are not taken for
  // this card's.
  EXPECT_EQ(rig.session.current().bitCount, 0);
  EXPECT_NE(rig.Row(2).find("Spur 2 nicht gelesen"), std::string::npos) << rig.Row(2);
}

}  // namespace
