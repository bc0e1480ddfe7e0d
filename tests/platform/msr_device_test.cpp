/*
 * Drives the card reader-writer's driver against an emulated device and checks the outcome it
 * reports, the cells that end up on the emulated card and the letters of the commands it sent.
 * Starting a command does not finish it: the test waits until the emulator wants a card, swipes
 * one, then polls until the outcome is no longer pending. The cards hold stripes computed from
 * fixed seeds, so expected cells are recomputed rather than stored. The last tests cover opening:
 * line settings, the texts for failed openings, and telling a serial port from a HID device.
 */
#include "devices/msr_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "tui/kit/cp437.h"
#include "platform/msr_hid_link.h"
#include "platform/msr_link_open.h"
#include "support/analyzer_rig.h"
#include "support/msr_emulator.h"

namespace {

using devices::MsrCells;
using devices::MsrDensity;
using devices::MsrOutcome;
using devices::MsrOutcomeKind;
using testing_support::MsrEmulator;

// A stripe: its leading zeros, then data from a 1 cell on, then trailing
// zeros; from the first 1 on a whole number of bytes, as a raw read gives it.
MsrCells StripeCells(uint32_t seed, std::size_t length = 256, std::size_t zeros = 24) {
  // The same arguments rebuild the same stripe. The defaults give 24 zeros, a 1, pseudo-random
  // cells up to 222, then 34 zeros: 232 cells from the first 1, which is 29 bytes. A stripe
  // compared with a raw read needs length minus zeros divisible by 8, as 645 - 61 = 584 is, and
  // length must not be below 34 or the unsigned subtraction wraps.
  MsrCells cells(zeros, 0);
  cells.push_back(1);
  while (cells.size() < length - 34) {
    // Bit 16 is taken because the low bits of such a generator repeat after a few steps.
    seed = seed * 1103515245u + 12345u;
    cells.push_back(static_cast<uint8_t>((seed >> 16) & 1));
  }
  cells.resize(length, 0);
  return cells;
}

// What a raw read gives of a stripe: the cells from the first 1 on.
MsrCells FromFirstOne(const MsrCells& stripe) {
  return MsrCells(std::find(stripe.begin(), stripe.end(), 1), stripe.end());
}

// A written track as the card holds it: zeros follow it to the card's end.
MsrCells OnCard(MsrCells cells, MsrDensity density) {
  cells.resize(std::max(cells.size(), devices::MsrCardCells(density)), 0);
  return cells;
}

// Polls as the program's key loop would, until the command is over.
MsrOutcome PollUntilOver(devices::MsrDevice& device) {
  // On timeout the last outcome, still kPending, is returned, so a hung command fails the caller's
  // check on kind instead of blocking the run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    MsrOutcome outcome = device.Poll();
    if (outcome.kind != MsrOutcomeKind::kPending || std::chrono::steady_clock::now() > deadline) return outcome;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The device on an emulated reader-writer, behind a serial port or HID reports.
struct EmulatedDevice {
  explicit EmulatedDevice(int track = 2, MsrEmulator::Transport transport = MsrEmulator::Transport::kSerial,
                          testing_support::MsrConduct conduct = {},
                          devices::MsrCoercivity coercivity = devices::MsrCoercivity::kHigh)
      : emulator(MsrEmulator::Behaviour::kFaithful, transport, conduct) {
    emulator.SetTrack(1, StripeCells(3, 645, 61));  // the raw answer takes several HID reports
    emulator.SetTrack(2, StripeCells(7));
    // Over HID the emulator hands its host end straight to the link; over serial the device is
    // opened by path, through the same call the opening tests use.
    devices::MsrOpening opening =
        transport == MsrEmulator::Transport::kHid
            ? devices::MsrDevice::Open(std::make_unique<platform::MsrHidLink>(emulator.TakeHostEnd()), "hidraw", track,
                                       coercivity)
            : platform::OpenMsrDevice(emulator.path(), track, coercivity);
    EXPECT_EQ(opening.failure, "");
    device = std::move(opening.device);
  }
  // Gives the outcome of one raw read with one swipe. The poll before the swipe must stay pending,
  // which shows that starting the read does not wait for the card.
  MsrOutcome Read() {
    EXPECT_TRUE(device->StartRawRead()) << device->StatusLine();
    EXPECT_TRUE(emulator.WaitForCardWanted());
    EXPECT_EQ(device->Poll().kind, MsrOutcomeKind::kPending) << "no card yet";
    emulator.Swipe();
    return PollUntilOver(*device);
  }
  MsrOutcome Write(const MsrCells& cells, MsrDensity density) {
    EXPECT_TRUE(device->StartRawWrite(cells, density)) << device->StatusLine();
    EXPECT_TRUE(emulator.WaitForCardWanted());
    emulator.Swipe();
    return PollUntilOver(*device);
  }
  // Declared before device, so it exists when the device is opened on it and is destroyed after
  // the device.
  MsrEmulator emulator;
  std::unique_ptr<devices::MsrDevice> device;
};

class MsrDeviceRoundTrip : public testing::TestWithParam<MsrEmulator::Transport> {};

TEST_P(MsrDeviceRoundTrip, ReadsEditsWritesAndReadsBackTheCard) {
  EmulatedDevice d(2, GetParam());
  const MsrOutcome read = d.Read();
  ASSERT_EQ(read.kind, MsrOutcomeKind::kDone) << d.device->StatusLine();
  EXPECT_EQ(read.Track(2), FromFirstOne(StripeCells(7))) << "in swipe order, from the first 1";
  EXPECT_EQ(read.Track(1), FromFirstOne(StripeCells(3, 645, 61))) << "every track of the swipe";
  EXPECT_EQ(d.emulator.BitsPerChar(), (std::array<uint8_t, 3>{8, 8, 8}));

  MsrCells edited = devices::WithLeadingZeros(read.Track(2), 2);
  // Flips every third cell from 30 to 87, twenty in all, so the old stripe left in place could not
  // pass for the new one.
  for (std::size_t i = 30; i < 90; i += 3) edited[i] ^= 1;
  const MsrOutcome written = d.Write(edited, MsrDensity::k75Bpi);
  ASSERT_EQ(written.kind, MsrOutcomeKind::kDone) << d.device->StatusLine();
  EXPECT_EQ(d.device->StatusLine(), devices::MsrStatusText(0x30));
  EXPECT_EQ(d.emulator.Track(2), edited) << "the leading zeros once, laid down by the device";
  EXPECT_EQ(d.emulator.Density(2), MsrDensity::k75Bpi);
  EXPECT_EQ(d.emulator.Track(1), StripeCells(3, 645, 61)) << "other tracks untouched";

  EXPECT_EQ(d.Read().Track(2), FromFirstOne(edited));
}

INSTANTIATE_TEST_SUITE_P(Links, MsrDeviceRoundTrip,
                         testing::Values(MsrEmulator::Transport::kSerial, MsrEmulator::Transport::kHid),
                         testing::PrintToStringParamName());

TEST(MsrDevice, WritesTheChosenTrackAtTheDensityAsked) {
  EmulatedDevice d(3);
  const MsrCells cells{0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0};
  ASSERT_EQ(d.Write(cells, MsrDensity::k210Bpi).kind, MsrOutcomeKind::kDone) << d.device->StatusLine();
  EXPECT_EQ(d.emulator.Track(3), OnCard(cells, MsrDensity::k210Bpi)) << "three zeros, as asked, not the device's 61 more";
  EXPECT_EQ(d.emulator.Track(2), StripeCells(7));
  EXPECT_EQ(d.emulator.Density(3), MsrDensity::k210Bpi);
  // The log starts with the opening: a and e are sent there, the other letters by the write.
  EXPECT_EQ(d.emulator.CommandLetters(), "aebxdzon")
      << "reset, test, density, high coercivity, its check, leading zeros, 8/8/8, raw write";
}

TEST(MsrDevice, WritesSeveralTracksInOneSwipeEachWithItsLeadIn) {
  EmulatedDevice d;
  devices::MsrTrackCells tracks;
  // Index 0 is track 1. One count of zeros serves tracks 1 and 3, and track 1 must end up with 61,
  // so at least 9 of track 3's 70 zeros have to travel as data.
  tracks[0] = StripeCells(11, 400, 61);
  tracks[1] = StripeCells(12, 200, 22);
  tracks[2] = StripeCells(13, 500, 70);  // tracks 1 and 3 share the device's count of zeros
  ASSERT_TRUE(d.device->StartRawWrite(tracks)) << d.device->StatusLine();
  ASSERT_TRUE(d.emulator.WaitForCardWanted());
  d.emulator.Swipe();
  ASSERT_EQ(PollUntilOver(*d.device).kind, MsrOutcomeKind::kDone) << d.device->StatusLine();
  EXPECT_EQ(d.emulator.Track(1), OnCard(*tracks[0], MsrDensity::k210Bpi));
  EXPECT_EQ(d.emulator.Track(2), OnCard(*tracks[1], MsrDensity::k75Bpi));
  EXPECT_EQ(d.emulator.Track(3), OnCard(*tracks[2], MsrDensity::k210Bpi));
  EXPECT_EQ(d.emulator.CommandLetters(), "aebbbxdzon") << "every track's density, then as for one track";
}

TEST(MsrDevice, ADeviceBusyAfterItsResetIsTakenAtTheNextTry) {
  testing_support::MsrConduct busy;
  // The busy time of 300 ms lies within the 2 s a device has to answer, so opening has to try
  // again instead of giving up at once.
  busy.busyAfterResetMs = 300;
  EmulatedDevice d(2, MsrEmulator::Transport::kSerial, busy);
  ASSERT_TRUE(d.device) << "taken within the answer time";
  EXPECT_EQ(d.Read().Track(2), FromFirstOne(StripeCells(7)));
}

// Runs one write per case and checks the outcome, the device's coercivity setting, whether the
// card took the cells, and the commands sent. In the letters x sets high and y low, and the d
// after either asks the device which one it now has.
TEST(MsrDevice, WritesInTheCoercivityChosenAndChecksIt) {
  struct Case {
    const char* what;
    testing_support::MsrConduct conduct;
    devices::MsrCoercivity chosen;
    bool cardChanged;
    MsrOutcomeKind outcome;
    const char* letters;  // after a write error the coercivity is asked again
  };
  testing_support::MsrConduct upperCase;
  upperCase.upperCaseCoercivityAnswer = true;
  testing_support::MsrConduct loCoCard;
  loCoCard.highCoercivityCard = false;
  testing_support::MsrConduct unaware;
  // This emulator does not notice that low coercivity left the card unchanged, so kDone comes with
  // cardChanged false: the outcome repeats the device's own report and is no proof that the card
  // was written.
  unaware.writeErrorOnHighCoercivityCard = false;
  const Case cases[] = {
      {"high on a device that powered up low", {}, devices::MsrCoercivity::kHigh, true, MsrOutcomeKind::kDone,
       "aebxdzon"},
      {"high, answered in upper case", upperCase, devices::MsrCoercivity::kHigh, true, MsrOutcomeKind::kDone,
       "aebxdzon"},
      {"low on a high-coercivity card: a write error", {}, devices::MsrCoercivity::kLow, false,
       MsrOutcomeKind::kDeviceError, "aebydzond"},
      {"low on a high-coercivity card, unnoticed", unaware, devices::MsrCoercivity::kLow, false,
       MsrOutcomeKind::kDone, "aebydzon"},
      {"low writes a low-coercivity card", loCoCard, devices::MsrCoercivity::kLow, true, MsrOutcomeKind::kDone,
       "aebydzon"},
  };
  for (const Case& c : cases) {
    EmulatedDevice d(2, MsrEmulator::Transport::kSerial, c.conduct, c.chosen);
    const MsrCells cells = devices::WithLeadingZeros({1, 1, 0, 1, 0, 0, 0, 0}, 2);
    ASSERT_EQ(d.Write(cells, MsrDensity::k75Bpi).kind, c.outcome) << c.what;
    EXPECT_EQ(d.emulator.HighCoercivity(), c.chosen == devices::MsrCoercivity::kHigh) << c.what;
    EXPECT_EQ(d.emulator.Track(2) == OnCard(cells, MsrDensity::k75Bpi), c.cardChanged) << c.what;
    EXPECT_EQ(d.emulator.CommandLetters(), c.letters) << c.what;
    if (c.outcome == MsrOutcomeKind::kDeviceError) {
      // StatusLine holds code page 437 text, so the UTF-8 literal is converted first.
      // MsrOpening::failure is compared as plain UTF-8.
      EXPECT_EQ(d.device->StatusLine(),
                kit::Cp437FromUtf8("Schreibfehler bei LoCo: eine HiCo-Karte braucht hohe Koerzitivkraft"))
          << c.what;
    }
  }
}

TEST(MsrDevice, EraseSetsTheCoercivityFirst) {
  EmulatedDevice d;
  ASSERT_TRUE(d.device->StartErase()) << d.device->StatusLine();
  ASSERT_TRUE(d.emulator.WaitForCardWanted());
  // Erase sends no density, zero count or bits per character, so b, z and o are absent; c is the
  // erase itself, sent once the coercivity is checked.
  EXPECT_EQ(d.emulator.CommandLetters(), "aexdc");
}

TEST(MsrDevice, AReadErrorWithDataKeepsTheData) {
  EmulatedDevice d;
  ASSERT_TRUE(d.device->StartRawRead());
  ASSERT_TRUE(d.emulator.WaitForCardWanted());
  d.emulator.SwipeWithReadError();
  const MsrOutcome outcome = PollUntilOver(*d.device);
  // A read error that comes with data counts as done and is told apart only by readError, so
  // callers have to look at both.
  EXPECT_EQ(outcome.kind, MsrOutcomeKind::kDone);
  EXPECT_TRUE(outcome.readError);
  EXPECT_EQ(outcome.Track(2), FromFirstOne(StripeCells(7)));
  EXPECT_EQ(d.device->StatusLine(), kit::Cp437FromUtf8("Gerät meldet einen Lesefehler"));
}

TEST(MsrDevice, ASwipeTooFastEndsTheRead) {
  EmulatedDevice d;
  ASSERT_TRUE(d.device->StartRawRead());
  ASSERT_TRUE(d.emulator.WaitForCardWanted());
  d.emulator.SwipeBadly();
  const MsrOutcome outcome = PollUntilOver(*d.device);
  // Unlike a read error with data, this ends with its own kind and no cells. The command is over,
  // so the next read can start without a Cancel.
  EXPECT_EQ(outcome.kind, MsrOutcomeKind::kSwipeError);
  EXPECT_TRUE(outcome.Track(2).empty());
  EXPECT_EQ(d.device->StatusLine(), devices::MsrStatusText(0x39));
  EXPECT_EQ(d.Read().kind, MsrOutcomeKind::kDone) << "the next swipe reads";
}

TEST(MsrDevice, CancelResetsTheDeviceThatWaitsForACard) {
  EmulatedDevice d;
  ASSERT_TRUE(d.device->StartRawRead());
  ASSERT_TRUE(d.emulator.WaitForCardWanted());
  d.device->Cancel();
  EXPECT_EQ(d.device->Poll().kind, MsrOutcomeKind::kDeviceError) << "nothing left to wait for";
  // Gives the emulator time to take in the reset before its log is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(d.emulator.CommandLetters().back(), 'a');
  EXPECT_FALSE(d.emulator.WaitForCardWanted(100)) << "the device no longer waits";
  EXPECT_EQ(d.Read().Track(2), FromFirstOne(StripeCells(7)));
}

TEST(MsrDevice, EraseClearsTheTrack) {
  EmulatedDevice d;
  ASSERT_TRUE(d.device->StartErase());
  ASSERT_TRUE(d.emulator.WaitForCardWanted());
  d.emulator.Swipe();
  ASSERT_EQ(PollUntilOver(*d.device).kind, MsrOutcomeKind::kDone);
  EXPECT_TRUE(d.emulator.Track(2).empty());
  const MsrOutcome read = d.Read();
  EXPECT_EQ(read.kind, MsrOutcomeKind::kDone);
  EXPECT_TRUE(read.Track(2).empty());
}

TEST(MsrDevice, ModelAndFirmware) {
  EmulatedDevice d;
  EXPECT_EQ(d.device->Model(), '3');
  EXPECT_EQ(d.device->StatusLine(), kit::Cp437FromUtf8("Gerät: Modell 3"));
  EXPECT_EQ(d.device->Firmware(), "REVH1.02");
}

TEST(MsrDevice, RefusesATrackTooLongForTheDevice) {
  EmulatedDevice d;
  // 2040 bits are 255 full bytes; one bit more would need a 256th. The refusal leaves no command
  // pending, as the start below succeeds on the same device.
  EXPECT_FALSE(d.device->StartRawWrite(MsrCells(2041, 1), MsrDensity::k210Bpi));
  EXPECT_EQ(d.device->StatusLine(), kit::Cp437FromUtf8("Spur zu lang für das Gerät (höchstens 2040 Bits)"));
  EXPECT_TRUE(d.device->StartRawWrite(MsrCells(2040, 1), MsrDensity::k210Bpi)) << d.device->StatusLine();
}

TEST(MsrDevice, SendsEveryCommandApartAndInOrder) {
  EmulatedDevice d;
  d.Read();
  EXPECT_EQ(d.emulator.CommandLetters(), "aeom") << "reset, test, 8/8/8, raw read";
}

TEST(MsrDevice, ALateAnswerDoesNotSpoilTheNextCommand) {
  EmulatedDevice d;
  // 0x39 is the status of a failed swipe. Taken for the answer to the model query it would hide
  // the '3', so it must not be matched to the later command.
  d.emulator.SendUnasked({devices::kMsrEsc, 0x39});
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(d.device->Model(), '3') << d.device->StatusLine();
}

TEST(MsrDevice, NoticesTheDeviceGoingAway) {
  // Held by pointer so that it can be destroyed while the read is pending; EmulatedDevice keeps
  // its emulator until the end.
  auto emulator = std::make_unique<MsrEmulator>();
  devices::MsrOpening opening = platform::OpenMsrDevice(emulator->path(), 1);
  ASSERT_TRUE(opening.device) << opening.failure;
  ASSERT_TRUE(opening.device->StartRawRead());
  emulator.reset();
  EXPECT_EQ(PollUntilOver(*opening.device).kind, MsrOutcomeKind::kDeviceError);
  EXPECT_EQ(opening.device->StatusLine(), kit::Cp437FromUtf8("Verbindung zum Gerät unterbrochen"));
}

TEST(MsrSerialLink, SetsTheLineTo9600BaudEightBitsNoParityRaw) {
  MsrEmulator emulator;
  const platform::MsrLinkOpening opening = platform::OpenMsrLink(emulator.path());
  ASSERT_TRUE(opening.link) << opening.failure;
  // Line settings belong to the terminal and not to a descriptor, so a second descriptor shows
  // what the link has set. O_NOCTTY keeps the terminal from becoming the controlling one.
  const int fd = ::open(emulator.path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios line{};
  ASSERT_EQ(::tcgetattr(fd, &line), 0);
  ::close(fd);
  EXPECT_EQ(::cfgetospeed(&line), B9600);
  EXPECT_EQ(::cfgetispeed(&line), B9600);
  EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t{CS8});
  EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u) << "no line editing, echo or signal characters";
  EXPECT_EQ(line.c_iflag & (IXON | ICRNL | ISTRIP), 0u) << "ESC, CR and the top bit pass untouched";
  EXPECT_EQ(line.c_oflag & OPOST, 0u);
}

TEST(MsrDeviceOpen, ADeviceThatSaysNothing) {
  MsrEmulator silent(MsrEmulator::Behaviour::kSilent);
  const auto started = std::chrono::steady_clock::now();
  const devices::MsrOpening opening = platform::OpenMsrDevice(silent.path(), 2);
  EXPECT_FALSE(opening.device);
  EXPECT_EQ(opening.failure, "Das Gerät an " + silent.path() + " antwortet nicht auf den Verbindungstest (2 s).");
  // The lower bound shows that the full answer time was waited out before the device was given up.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(devices::kMsrAnswerTimeoutMs));
}

TEST(MsrDeviceOpen, ADeviceThatHangsUpIsReportedSo) {
  MsrEmulator gone(MsrEmulator::Behaviour::kHangsUp);
  const auto started = std::chrono::steady_clock::now();
  const devices::MsrOpening opening = platform::OpenMsrDevice(gone.path(), 2);
  EXPECT_FALSE(opening.device);
  EXPECT_EQ(opening.failure, "Die Verbindung zum Gerät an " + gone.path() +
                                 " ist abgebrochen (Gerät abgezogen oder Leitung aufgelegt).");
  // A hang-up is told apart from silence: opening returns before the answer time is over and with
  // a text of its own.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(devices::kMsrAnswerTimeoutMs));
}

TEST(MsrDeviceOpen, ADeviceThatAnswersGarbage) {
  MsrEmulator garbage(MsrEmulator::Behaviour::kGarbage);
  const devices::MsrOpening opening = platform::OpenMsrDevice(garbage.path(), 2);
  EXPECT_FALSE(opening.device);
  EXPECT_EQ(opening.failure, "Das Gerät an " + garbage.path() + " antwortet unverständlich auf den Verbindungstest.");
}

TEST(MsrDeviceOpen, RefusalsBeforeAnyCommand) {
  testing_support::TempWorkDir dir;
  const std::string missing = (dir.path() / "ttyUSB9").string();
  struct Case {
    std::string path;
    int track;
    std::string failure;
  };
  // The track is checked before the path: with track 0 or 4 the message is about the track,
  // although /dev/null would be refused as well.
  const Case cases[] = {
      {missing, 2, "Das Gerät " + missing + " gibt es nicht (angeschlossen? Pfad richtig?)."},
      {"/dev/null", 2, "/dev/null ist weder eine serielle Schnittstelle noch ein hidraw-Gerät."},
      {"/dev/null", 0, "Spur 0 gibt es nicht (1, 2 oder 3)."},
      {"/dev/null", 4, "Spur 4 gibt es nicht (1, 2 oder 3)."},
  };
  for (const Case& c : cases) {
    const devices::MsrOpening opening = platform::OpenMsrDevice(c.path, c.track);
    EXPECT_FALSE(opening.device);
    EXPECT_EQ(opening.failure, c.failure);
  }
}

// The text is built from path, error number and link kind alone, so no device with missing rights
// is needed to check it.
TEST(MsrDeviceOpen, RightsMessagesSayWhatToDo) {
  const std::string serial = platform::MsrOpenFailureText("/dev/ttyUSB0", EACCES, platform::MsrLinkKind::kSerial);
  EXPECT_NE(serial.find("Gruppe dialout"), std::string::npos) << serial;
  const std::string hid = platform::MsrOpenFailureText("/dev/hidraw3", EACCES, platform::MsrLinkKind::kHid);
  EXPECT_NE(hid.find("udev-Regel"), std::string::npos) << hid;
  EXPECT_NE(hid.find("ATTRS{idVendor}==\"0801\""), std::string::npos) << hid;
}

TEST(MsrLinkKind, FollowsTheDevicesSysfsClass) {
  testing_support::TempWorkDir dir;
  namespace fs = std::filesystem;
  // Rebuilds the part of sysfs that is consulted: under dev/char a directory named major:minor
  // holds a subsystem link to the device's class. Passing this root in lets the test run without
  // such devices.
  const fs::path sys = dir.path() / "sys";
  fs::create_directories(sys / "class" / "hidraw");
  fs::create_directories(sys / "class" / "tty");
  fs::create_directories(sys / "dev" / "char" / "243:0");
  fs::create_directories(sys / "dev" / "char" / "188:0");
  fs::create_directory_symlink(sys / "class" / "hidraw", sys / "dev" / "char" / "243:0" / "subsystem");
  fs::create_directory_symlink(sys / "class" / "tty", sys / "dev" / "char" / "188:0" / "subsystem");
  EXPECT_EQ(platform::MsrLinkKindOf(makedev(243, 0), sys), platform::MsrLinkKind::kHid);
  EXPECT_EQ(platform::MsrLinkKindOf(makedev(188, 0), sys), platform::MsrLinkKind::kSerial);
  // A number without an entry falls back to kSerial instead of failing.
  EXPECT_EQ(platform::MsrLinkKindOf(makedev(136, 4), sys), platform::MsrLinkKind::kSerial) << "not in sysfs";
}

}  // namespace
