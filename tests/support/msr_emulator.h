#pragma once
// A reader-writer of the MSR605 family for tests, on a pseudo-terminal as
// behind a USB-serial adapter, or on a datagram socket pair that carries HID
// reports as the hidraw device does (numbered output reports of 65 bytes in,
// 64-byte input reports out). It holds a card of three tracks as cells on the
// stripe and answers the published command language from its own thread.
// Commands that need a card wait until the test swipes one. Raw reads and
// writes are served at 8 bits per character only (raw reads pack the first
// cell into the top bit, raw writes take it from the bottom bit); at any other
// setting they are answered with a command format error. It starts at 7/5/5
// bits per character, as for ISO cards.
//
// As the published notes describe the devices: a raw read starts at the
// track's first 1 cell; a raw write lays down the device's own leading zeros
// (ESC z, 61 on tracks 1 and 3, 22 on track 2) before the data; the device
// may power up in low coercivity, which a reset keeps, and a low-coercivity
// write or erase leaves a high-coercivity card as it was and answers with a
// write error; a written track is followed by zeros to the card's end; after
// a reset it may be busy for a while and drop what comes meanwhile; a slow
// device (or adapter) answers late, and some adapters lose the ESC of the
// first answer.

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devices/msr_protocol.h"

namespace testing_support {

// How the emulated device and its card behave; the defaults are the notes'.
struct MsrConduct {
  bool rawReadFromFirstOne = true;    // false: a raw read gives the stripe's leading zeros too
  bool writesOwnLeadingZeros = true;  // false: a raw write puts only the cells sent
  bool powersUpInLowCoercivity = true;
  bool upperCaseCoercivityAnswer = false;  // ESC H / ESC L as the manual has it
  bool highCoercivityCard = true;          // a low-coercivity write or erase does not change it
  bool writeErrorOnHighCoercivityCard = true;  // false: such a write is answered ESC 0 all the same
  bool fillsToCardEnd = true;              // a written track is followed by zeros to the card's end
  int busyAfterResetMs = 0;                // commands within this time after a reset are dropped
  int answerDelayMs = 0;                   // every answer leaves this late
  bool losesFirstEsc = false;              // the first answer arrives without its ESC
};


class MsrEmulator {
 public:
  enum class Behaviour {
    kFaithful,
    kGarbage,  // answers noise to everything
    kSilent,   // answers nothing
    kHangsUp,  // the line goes dead on the first byte
  };
  enum class Transport { kSerial, kHid };

  explicit MsrEmulator(Behaviour behaviour = Behaviour::kFaithful, Transport transport = Transport::kSerial,
                       MsrConduct conduct = {});
  ~MsrEmulator();
  MsrEmulator(const MsrEmulator&) = delete;
  MsrEmulator& operator=(const MsrEmulator&) = delete;

  // The terminal device a host opens (serial only).
  const std::string& path() const { return path_; }
  // The host's end of the socket pair (HID only), non-blocking; the caller owns it.
  int TakeHostEnd();

  void SetTrack(int track, devices::MsrCells cells);
  devices::MsrCells Track(int track) const;
  std::array<uint8_t, devices::kMsrTrackCount> BitsPerChar() const;
  devices::MsrDensity Density(int track) const;
  bool HighCoercivity() const;
  // The letter after ESC of every command taken, in order.
  std::string CommandLetters() const;

  // Waits until a command waits for a card; false when none does within the time.
  bool WaitForCardWanted(int timeoutMs = 2000);
  // The card passes the head: the waiting command is carried out.
  void Swipe();
  // The card passes too fast: the waiting command ends with a swipe error.
  void SwipeBadly();
  // A raw read of a damaged card: the tracks come, and status 0x31 after them.
  void SwipeWithReadError();
  // Bytes nobody asked for, as a late answer to an earlier command.
  void SendUnasked(const devices::MsrBytes& bytes);
  // The line goes dead, as an adapter pulled out in the middle of a command.
  void HangUp();

 private:
  enum class CardCommand { kNone, kRawRead, kRawWrite, kErase };

  void Run();
  void AnswerRawRead(uint8_t status);
  // The stripe after a raw write of these bytes at the current settings.
  devices::MsrCells WrittenTrack(int index, const devices::MsrBytes& bytes) const;
  bool ChangesTheCard() const { return highCoercivity_ || !conduct_.highCoercivityCard; }
  // What the host sent, from one read of the device side; none on nothing.
  bool ReceiveFromHost(devices::MsrBytes& into);
  // Takes one whole command off the front of inbox_, if one is there.
  bool TakeCommand();
  // Sends at once, or queues for later when answers are slow.
  void Answer(const devices::MsrBytes& bytes);
  void Transmit(const devices::MsrBytes& bytes);
  void TransmitDue();
  void AnswerStatus(uint8_t status) { Answer({devices::kMsrEsc, status}); }
  bool RawAtEightBits() const;

  Behaviour behaviour_;
  Transport transport_;
  MsrConduct conduct_;
  int device_ = -1;     // the pseudo-terminal's master, or the device's socket
  int hostEnd_ = -1;    // the host's socket until taken
  int heldSlave_ = -1;  // keeps the terminal up while no host has it open
  std::string path_;

  mutable std::mutex mutex_;
  std::condition_variable cardWanted_;
  bool stopping_ = false;
  devices::MsrBytes inbox_;
  std::array<devices::MsrCells, devices::kMsrTrackCount> tracks_;
  std::array<uint8_t, devices::kMsrTrackCount> bitsPerChar_{7, 5, 5};
  std::array<devices::MsrDensity, devices::kMsrTrackCount> density_{
      devices::MsrDensity::k210Bpi, devices::MsrDensity::k75Bpi, devices::MsrDensity::k210Bpi};
  bool highCoercivity_;
  std::array<uint8_t, 2> leadingZeros_{61, 22};  // tracks 1 and 3, track 2
  std::chrono::steady_clock::time_point busyUntil_;
  std::string commandLetters_;
  bool answered_ = false;
  std::vector<std::pair<std::chrono::steady_clock::time_point, devices::MsrBytes>> outbox_;
  CardCommand cardCommand_ = CardCommand::kNone;
  uint8_t eraseSelect_ = 0;
  devices::MsrRawTracks pendingWrite_;

  std::thread thread_;
};

// Printed by name, so test names are the same on every run.
inline void PrintTo(MsrEmulator::Transport transport, std::ostream* os) {
  *os << (transport == MsrEmulator::Transport::kHid ? "HidReports" : "SerialPort");
}

}  // namespace testing_support
