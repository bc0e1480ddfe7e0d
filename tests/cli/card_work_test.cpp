// copy, erase, device and write --batch through the built program against
// the reader-writer emulator on a pseudo-terminal, and the device's own ways
// as the published notes describe them.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/msr_card_rig.h"
#include "devices/msr_device.h"
#include "support/msr_emulator.h"

namespace {

using cli_testing::BinaryRun;
using cli_testing::CardHand;
using cli_testing::HangUpIt;
using cli_testing::RunBinary;
using cli_testing::Stripe;
using cli_testing::SwipeCard;
using cli_testing::SwipeIt;
using cli_testing::TempDir;
using devices::MsrCells;
using nlohmann::json;
using testing_support::MsrConduct;
using testing_support::MsrEmulator;

constexpr const char* kTrack1 = "%B4000001234562345^PUBLIC/JOHN Q^3012101000000000000?";
constexpr const char* kTrack2 = ";4000001234562345=30121010000000000?";

// A hotel key's kind of track: no ISO coding at all, a long run of zeros
// inside, a different lead-in than the device writes.
MsrCells NonIsoTrack() {
  MsrCells cells(40, 0);
  uint32_t seed = 26;
  for (int i = 0; i < 300; ++i) {
    seed = seed * 1103515245u + 12345u;
    cells.push_back(i % 97 < 30 ? 0 : static_cast<uint8_t>((seed >> 16) & 1));
  }
  cells.push_back(1);
  cells.resize(cells.size() + 50, 0);
  return cells;
}

std::array<MsrCells, 3> Original() { return {Stripe(kTrack1, 7, 61), Stripe(kTrack2, 5, 22), NonIsoTrack()}; }

// What a raw read of a track gives: from its first 1 to its last.
MsrCells Written(const MsrCells& cells) {
  const auto first = std::find(cells.begin(), cells.end(), 1);
  const auto last = std::find(cells.rbegin(), cells.rend(), 1).base();
  return first < last ? MsrCells(first, last) : MsrCells{};
}

std::size_t LeadingZeros(const MsrCells& cells) {
  return static_cast<std::size_t>(std::find(cells.begin(), cells.end(), 1) - cells.begin());
}

std::string Msr(const MsrEmulator& device) { return "--reader msr:" + device.path(); }

bool Says(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CopyCommand, CopiesTheTracksChosenCellForCellAndVerifies) {
  struct Case {
    const char* tracks;
    std::array<bool, 3> copied;
  };
  const Case cases[] = {{"1,2,3", {true, true, true}}, {"3,1", {true, false, true}}};
  for (const Case& c : cases) {
    MsrEmulator device;
    TempDir dir;
    BinaryRun copy;
    {
      CardHand hand(device, {SwipeCard(Original()), SwipeCard({}), SwipeIt()});
      copy = RunBinary(dir, "copy " + Msr(device) + " --coercivity hi --verify --tracks " + c.tracks);
    }
    ASSERT_EQ(copy.code, 0) << c.tracks << ": " << copy.err << copy.out;
    EXPECT_TRUE(Says(copy.err, "Das Original durchziehen")) << copy.err;
    EXPECT_TRUE(Says(copy.err, "Die leere Karte durchziehen")) << copy.err;
    for (int track = 1; track <= 3; ++track) {
      const MsrCells original = Original()[track - 1];
      const MsrCells onCopy = device.Track(track);
      if (!c.copied[track - 1]) {
        EXPECT_TRUE(onCopy.empty()) << c.tracks << ": track " << track << " left blank";
        continue;
      }
      EXPECT_EQ(Written(onCopy), Written(original)) << c.tracks << ": track " << track;
      EXPECT_TRUE(Says(copy.out, "Spur " + std::to_string(track) + " geprüft")) << copy.out;
    }
    EXPECT_TRUE(Says(copy.out, "Zellen gelesen, dekodiert nicht sauber")) << copy.out;
    if (c.copied[1]) {
      EXPECT_EQ(LeadingZeros(device.Track(2)), 22u) << "the card's lead-in, as the device writes it";
    }
  }
}

TEST(CopyCommand, ALowCoercivityCopyOnAHighCoercivityBlankSaysWhatToDo) {
  MsrEmulator device;  // a high-coercivity blank
  TempDir dir;
  BinaryRun copy;
  {
    CardHand hand(device, {SwipeCard(Original()), SwipeCard({})});
    copy = RunBinary(dir, "copy " + Msr(device) + " --coercivity lo");
  }
  EXPECT_EQ(copy.code, 2);
  EXPECT_TRUE(Says(copy.err, "Schreibfehler bei LoCo")) << copy.err;
  EXPECT_TRUE(Says(copy.err, "--coercivity hi")) << copy.err;
  EXPECT_TRUE(device.Track(1).empty() && device.Track(2).empty()) << "the blank stays blank";
}

TEST(CopyCommand, ABlankOriginalWritesNothing) {
  MsrEmulator device;
  TempDir dir;
  BinaryRun copy;
  {
    CardHand hand(device, {SwipeCard({})});
    copy = RunBinary(dir, "copy " + Msr(device) + " --timeout 5");
  }
  EXPECT_EQ(copy.code, 2);
  EXPECT_TRUE(Says(copy.err, "nichts geschrieben")) << copy.err;
  EXPECT_EQ(device.CommandLetters().find('n'), std::string::npos) << device.CommandLetters();
}

TEST(EraseCommand, ClearsTheTracksChosen) {
  struct Case {
    const char* track;
    std::array<bool, 3> cleared;
  };
  const Case cases[] = {{"2", {false, true, false}}, {"all", {true, true, true}}, {"1", {true, false, false}}};
  for (const Case& c : cases) {
    MsrEmulator device;
    TempDir dir;
    BinaryRun erase;
    {
      CardHand hand(device, {SwipeCard(Original())});
      erase = RunBinary(dir, "erase " + Msr(device) + " --coercivity hi --track " + c.track);
    }
    ASSERT_EQ(erase.code, 0) << c.track << ": " << erase.err;
    EXPECT_TRUE(Says(erase.out, "gelöscht")) << erase.out;
    for (int track = 1; track <= 3; ++track) {
      EXPECT_EQ(device.Track(track).empty(), c.cleared[track - 1]) << c.track << ": track " << track;
    }
  }
}

TEST(EraseCommand, ALowCoercivityEraseOfAHighCoercivityCardIsNamed) {
  MsrEmulator device;
  TempDir dir;
  BinaryRun erase;
  {
    CardHand hand(device, {SwipeCard(Original())});
    erase = RunBinary(dir, "erase " + Msr(device) + " --coercivity lo --track all");
  }
  EXPECT_EQ(erase.code, 2);
  EXPECT_TRUE(Says(erase.err, "--coercivity hi")) << erase.err;
  EXPECT_EQ(device.Track(2), Original()[1]) << "the card stays as it was";
}

// The device's own ways: each must leave the conversation in step.
TEST(DeviceCommand, TellsWhatTheDeviceIsHoweverItAnswers) {
  struct Case {
    const char* what;
    MsrConduct conduct;
  };
  MsrConduct slow;
  slow.answerDelayMs = 400;  // later than one greeting try
  MsrConduct lostEsc;
  lostEsc.losesFirstEsc = true;
  MsrConduct busy;
  busy.busyAfterResetMs = 300;
  const Case cases[] = {{"prompt", {}}, {"slow answers", slow}, {"first ESC lost", lostEsc}, {"busy after reset", busy}};
  for (const Case& c : cases) {
    MsrEmulator device(MsrEmulator::Behaviour::kFaithful, MsrEmulator::Transport::kSerial, c.conduct);
    TempDir dir;
    const BinaryRun text = RunBinary(dir, "device " + Msr(device));
    ASSERT_EQ(text.code, 0) << c.what << ": " << text.err << text.out;
    EXPECT_TRUE(Says(text.out, "Modell: 3\nFirmware: REVH1.02\nKoerzitivkraft: niedrig (lo)\n")) << c.what << text.out;
    const BinaryRun asJson = RunBinary(dir, "device --json " + Msr(device));
    ASSERT_EQ(asJson.code, 0) << c.what << ": " << asJson.err;
    const json document = json::parse(asJson.out);
    EXPECT_EQ(document["model"], "3") << c.what;
    EXPECT_EQ(document["firmware"], "REVH1.02") << c.what;
    EXPECT_EQ(document["coercivity"], "lo") << c.what;
    EXPECT_EQ(document["leading_zeros"],
              json({{"tracks_1_and_3", 61}, {"track_2", 22}, {"asked", false}}))
        << "the devices' own, in snake_case as every key; the device cannot be asked for them";
  }
}

TEST(WriteCommand, ASlowDeviceWritesAndVerifiesInStep) {
  MsrConduct slow;
  slow.answerDelayMs = 300;
  MsrEmulator device(MsrEmulator::Behaviour::kFaithful, MsrEmulator::Transport::kSerial, slow);
  TempDir dir;
  BinaryRun write;
  {
    CardHand hand(device, {SwipeIt(), SwipeIt()});
    write = RunBinary(dir, "write " + Msr(device) + " --track 2 --verify --text '" + kTrack2 + "'");
  }
  ASSERT_EQ(write.code, 0) << write.err << write.out;
  EXPECT_TRUE(Says(write.out, "Spur 2 geprüft")) << write.out;
  EXPECT_EQ(device.Track(2).size(), devices::MsrCardCells(devices::MsrDensity::k75Bpi))
      << "zeros follow the track to the card's end";
}

TEST(WriteCommand, ADeviceThatHangsUpMidWriteLeavesACardThatMayBeHalfWritten) {
  MsrEmulator device;
  TempDir dir;
  BinaryRun write;
  {
    CardHand hand(device, {HangUpIt()});
    write = RunBinary(dir, "write " + Msr(device) + " --track 2 --text '" + kTrack2 + "'");
  }
  EXPECT_EQ(write.code, 2);
  EXPECT_TRUE(Says(write.err, "Verbindung zum Gerät unterbrochen; die Karte ist vielleicht nur zum Teil geschrieben"))
      << write.err;
}

TEST(WriteCommand, DensitiesAndWidthsForCardsThatAreNotIso) {
  MsrEmulator device;
  TempDir dir;
  BinaryRun write;
  {
    CardHand hand(device, {SwipeIt()});
    write = RunBinary(dir, "write " + Msr(device) + " --coercivity hi --track 2 --bpi 2=210 --bits 2=7 --text '%ROOM 214?'");
  }
  ASSERT_EQ(write.code, 0) << write.err;
  EXPECT_EQ(device.Density(2), devices::MsrDensity::k210Bpi);
  BinaryRun read;
  {
    CardHand hand(device, {SwipeIt()});
    read = RunBinary(dir, "read " + Msr(device) + " --track 2 --json --bpi 1=75,2=210 --bits 2=7");
  }
  ASSERT_EQ(read.code, 0) << read.err;
  EXPECT_EQ(json::parse(read.out)["tracks"][0]["text"], "%ROOM 214?");
  EXPECT_EQ(device.Density(1), devices::MsrDensity::k75Bpi) << "the read set every density asked";

  struct Refusal {
    const char* options;
    const char* says;
  };
  const Refusal refusals[] = {{"--bpi 1=100", "--bpi 1=100: Spur 1: erlaubt sind 75 und 210"},
                              {"--bpi 4=75", "kein SPUR=WERT"},
                              {"--bits 2=9", "Spur 2: erlaubt sind 5 bis 8"},
                              {"--bits 2=6", "Spur 2: aus Text lassen sich nur 5- und 7-Bit-Spuren bauen"}};
  for (const Refusal& r : refusals) {
    const BinaryRun refused = RunBinary(dir, "write " + Msr(device) + " --track 2 --text ';1?' " + r.options);
    EXPECT_EQ(refused.code, 2) << r.options;
    EXPECT_TRUE(Says(refused.err, r.says)) << r.options << ": " << refused.err;
  }
}

TEST(ReadCommand, EveryJsonTrackSaysWhichItIsAndAnEmptyOneSaysSo) {
  MsrEmulator device;
  device.SetTrack(2, Stripe(kTrack2, 5, 22));
  TempDir dir;
  BinaryRun read;
  {
    CardHand hand(device, {SwipeIt()});
    read = RunBinary(dir, "read " + Msr(device) + " --track all --json --show-pan");
  }
  ASSERT_EQ(read.code, 0) << read.err;
  const json tracks = json::parse(read.out)["tracks"];
  ASSERT_EQ(tracks.size(), 3u);
  for (int track = 1; track <= 3; ++track) EXPECT_EQ(tracks[track - 1]["track"], track);
  EXPECT_EQ(tracks[1]["text"], kTrack2);
  for (int empty : {0, 2}) {
    EXPECT_EQ(tracks[empty]["status"], "no_data");
    EXPECT_EQ(tracks[empty]["text"], "") << "no characters made up from no cells";
  }
}

TEST(WriteBatch, WritesOneCardPerRowAndVerifiesEach) {
  MsrEmulator device;
  TempDir dir;
  dir.Write("cards.csv",
            "name,track1,track2\r\n"
            "Anna,\"%B6280001234567^MEYER, ANNA^30121010000?\",;6280001234567=3012101?\r\n"
            "\r\n"
            "Bert,,;6280007654321=3012101?\r\n");
  std::vector<std::array<MsrCells, 3>> cards;
  const auto keep = [&cards](MsrEmulator& d) { cards.push_back({d.Track(1), d.Track(2), d.Track(3)}); };
  const auto swipeAndKeep = [&](MsrEmulator& d) {
    d.Swipe();
    keep(d);
  };
  BinaryRun batch;
  {
    CardHand hand(device, {SwipeCard({}), swipeAndKeep, SwipeCard({}), swipeAndKeep});
    batch = RunBinary(dir, "write " + Msr(device) + " --coercivity hi --batch cards.csv --verify");
  }
  ASSERT_EQ(batch.code, 0) << batch.err << batch.out;
  EXPECT_EQ(batch.out, "Zeile 2: geschrieben und geprüft\nZeile 4: geschrieben und geprüft\n");
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(Written(cards[0][1]), Written(Stripe(";6280001234567=3012101?", 5, 22)));
  EXPECT_EQ(Written(cards[0][0]), Written(Stripe("%B6280001234567^MEYER, ANNA^30121010000?", 7, 61)))
      << "a quoted field keeps its comma";
  EXPECT_TRUE(cards[1][0].empty()) << "an empty cell leaves the track alone";
  EXPECT_EQ(Written(cards[1][1]), Written(Stripe(";6280007654321=3012101?", 5, 22)));
}

TEST(WriteBatch, ABadTableIsRefusedBeforeAnyCardNamingTheRow) {
  struct Case {
    const char* table;
    const char* says;
  };
  const Case cases[] = {
      {"track2\n;123=45?\n;12a=45?\n", "cards.csv, Zeile 3: Zeichen \"a\" an Stelle 4 gehört nicht zum Zeichensatz von Spur 2"},
      {"track2\n;1234567890123456789012345678901234567890123456789=1?\n", "Zeile 2: Spur 2 ist mit"},
      {"track2,track3\n;1?\n", "cards.csv, Zeile 2: 1 Felder, die Kopfzeile hat 2"},
      {"track2\n;12?34?\n", "Zeile 2: Spur 2: \"?\" an Stelle 4"},
      {"pan,expiry\n1,2\n", "Zeile 1: die Kopfzeile nennt keine Spalte"},
      {"track1,track1\n%A?,%B?\n", "Zeile 1: die Spalte track1 steht doppelt da"},
      {"track2\n\"\n", "Zeile 2: ein Anführungszeichen ist nicht geschlossen"},
  };
  for (const Case& c : cases) {
    MsrEmulator device;
    TempDir dir;
    dir.Write("cards.csv", c.table);
    const BinaryRun batch = RunBinary(dir, "write " + Msr(device) + " --batch cards.csv");
    EXPECT_EQ(batch.code, 2) << c.table;
    EXPECT_TRUE(Says(batch.err, c.says)) << c.table << ": " << batch.err;
    EXPECT_EQ(device.CommandLetters(), "") << "the device is not even opened";
  }
}

TEST(WriteBatch, AHangUpStopsAtTheRowThatMayBeHalfWrittenAndFromResumesThere) {
  TempDir dir;
  dir.Write("cards.csv", "track2\n;1001=3012?\n;1002=3012?\n;1003=3012?\n");
  {
    MsrEmulator device;
    BinaryRun batch;
    {
      CardHand hand(device, {SwipeIt(), HangUpIt()});
      batch = RunBinary(dir, "write " + Msr(device) + " --coercivity hi --batch cards.csv");
    }
    EXPECT_EQ(batch.code, 2);
    EXPECT_TRUE(Says(batch.out, "Zeile 2: geschrieben\nZeile 3: nicht geschrieben: ")) << batch.out;
    EXPECT_TRUE(Says(batch.out, "diese Karte ist vielleicht nur zum Teil geschrieben")) << batch.out;
    EXPECT_TRUE(Says(batch.err, "angehalten bei Zeile 3; weiter mit --from 3")) << batch.err;
  }
  MsrEmulator device;
  BinaryRun resumed;
  {
    CardHand hand(device, {SwipeIt(), SwipeIt()});
    resumed = RunBinary(dir, "write " + Msr(device) + " --coercivity hi --batch cards.csv --from 3");
  }
  EXPECT_EQ(resumed.code, 0) << resumed.err;
  EXPECT_EQ(resumed.out, "Zeile 3: geschrieben\nZeile 4: geschrieben\n");
}

TEST(WriteBatch, NumbersCardsFromAText) {
  MsrEmulator device;
  TempDir dir;
  std::vector<MsrCells> written;
  const auto swipeAndKeep = [&written](MsrEmulator& d) {
    d.Swipe();
    written.push_back(d.Track(2));
  };
  BinaryRun batch;
  {
    CardHand hand(device, {swipeAndKeep, swipeAndKeep});
    batch = RunBinary(dir, "write " + Msr(device) +
                               " --coercivity hi --track 2 --number 998 --count 2 --text '{n:016}=2812101'");
  }
  ASSERT_EQ(batch.code, 0) << batch.err;
  EXPECT_EQ(batch.out, "Karte 1 (Nummer 0000000000000998): geschrieben\nKarte 2 (Nummer 0000000000000999): geschrieben\n");
  EXPECT_TRUE(Says(batch.err, "Start- und Endezeichen ; ? ergänzt")) << batch.err;
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(Written(written[1]), Written(Stripe(";0000000000000999=2812101?", 5, 22)));
}

}  // namespace
