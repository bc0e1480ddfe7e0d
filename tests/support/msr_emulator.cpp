/*
 * Plays the device side of a card reader and writer over a pseudo-terminal or a socket pair, so
 * the host code works on a real descriptor. A background thread collects incoming bytes and
 * answers each complete command. Commands that need a card only wait in cardCommand_ until the
 * test calls Swipe or one of its failing variants, usually after WaitForCardWanted. The test and
 * the thread share the tracks, the settings and the waiting command under mutex_.
 */
#include "support/msr_emulator.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "devices/msr_device.h"
#include "devices/msr_hid_framing.h"

namespace testing_support {
namespace {

using devices::kMsrEsc;
using devices::MsrBytes;
using devices::MsrDensity;
using devices::MsrStatus;

constexpr uint8_t Status(MsrStatus status) { return static_cast<uint8_t>(status); }

// Length of the commands that have a fixed one; 0 for the raw write, whose
// data block says where it ends.
std::size_t FixedCommandLength(uint8_t letter) {
  // Lengths include the ESC and the letter, so 5 for 'o' leaves three parameter bytes.
  switch (letter) {
    case 'c':
    case 'b':
      return 3;
    case 'z':
      return 4;
    case 'o':
      return 5;
    case 'n':
      return 0;
    default:
      return 2;
  }
}

}  // namespace

// The thread starts as the last step, when the device descriptor is already open for Run.
MsrEmulator::MsrEmulator(Behaviour behaviour, Transport transport, MsrConduct conduct)
    : behaviour_(behaviour),
      transport_(transport),
      conduct_(conduct),
      highCoercivity_(!conduct.powersUpInLowCoercivity) {
  if (transport == Transport::kHid) {
    int ends[2];
    // A sequenced-packet socket keeps message boundaries, so one read returns one report.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) throw std::runtime_error("no socket pair");
    device_ = ends[0];
    hostEnd_ = ends[1];
    ::fcntl(hostEnd_, F_SETFL, O_NONBLOCK);
  } else {
    device_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (device_ < 0 || ::grantpt(device_) != 0 || ::unlockpt(device_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    path_ = ::ptsname(device_);
    // Holding the slave side open keeps the line up when the host closes its own descriptor;
    // without it, reads on the master would fail from then on.
    heldSlave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  thread_ = std::thread([this] { Run(); });
}

// The caller owns the descriptor from here on. The -1 left behind keeps the destructor from
// closing it.
int MsrEmulator::TakeHostEnd() { return std::exchange(hostEnd_, -1); }

MsrEmulator::~MsrEmulator() {
  {
    // The lock is released before the join, because Run needs it to see stopping_.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  thread_.join();
  // Closed only after the thread has ended, so it cannot poll a number that was reused. Negative
  // entries were handed over or closed earlier.
  for (int fd : {heldSlave_, hostEnd_, device_}) {
    if (fd >= 0) ::close(fd);
  }
}

void MsrEmulator::SetTrack(int track, devices::MsrCells cells) {
  std::lock_guard lock(mutex_);
  // Tracks are numbered from 1 and the index is not checked.
  tracks_[track - 1] = std::move(cells);
}

devices::MsrCells MsrEmulator::Track(int track) const {
  std::lock_guard lock(mutex_);
  return tracks_[track - 1];
}

std::array<uint8_t, devices::kMsrTrackCount> MsrEmulator::BitsPerChar() const {
  std::lock_guard lock(mutex_);
  return bitsPerChar_;
}

MsrDensity MsrEmulator::Density(int track) const {
  std::lock_guard lock(mutex_);
  return density_[track - 1];
}

bool MsrEmulator::HighCoercivity() const {
  std::lock_guard lock(mutex_);
  return highCoercivity_;
}

std::string MsrEmulator::CommandLetters() const {
  std::lock_guard lock(mutex_);
  return commandLetters_;
}

bool MsrEmulator::WaitForCardWanted(int timeoutMs) {
  std::unique_lock lock(mutex_);
  // The predicate is tested before waiting, so a command that arrived before this call counts at
  // once. A timeout returns false.
  return cardWanted_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return cardCommand_ != CardCommand::kNone; });
}

void MsrEmulator::Swipe() {
  std::lock_guard lock(mutex_);
  switch (cardCommand_) {
    case CardCommand::kNone:
      // Without a waiting command a swipe changes nothing and sends nothing.
      return;
    case CardCommand::kRawRead:
      AnswerRawRead(Status(MsrStatus::kOk));
      break;
    case CardCommand::kRawWrite:
      // The head's field is too weak for a high-coercivity card: the card
      // stays as it was, and the device reports a write error (or, as
      // older devices, success all the same).
      for (int i = 0; i < devices::kMsrTrackCount && ChangesTheCard(); ++i) {
        if (pendingWrite_[i].empty()) continue;  // tracks without data stay as they are
        tracks_[i] = WrittenTrack(i, pendingWrite_[i]);
      }
      AnswerStatus(ChangesTheCard() || !conduct_.writeErrorOnHighCoercivityCard ? Status(MsrStatus::kOk)
                                                                              : Status(MsrStatus::kReadWriteError));
      break;
    case CardCommand::kErase:
      for (int i = 0; i < devices::kMsrTrackCount && ChangesTheCard(); ++i) {
        // Select 0 is track 1 alone; otherwise bit i selects track i + 1.
        const bool selected = eraseSelect_ == 0 ? i == 0 : ((eraseSelect_ >> i) & 1) != 0;
        // A select value of 3 clears tracks 1 and 2, and 2 clears track 2 alone.
        if (selected) tracks_[i].clear();
      }
      AnswerStatus(ChangesTheCard() || !conduct_.writeErrorOnHighCoercivityCard ? Status(MsrStatus::kOk)
                                                                              : Status(MsrStatus::kReadWriteError));
      break;
  }
  // One swipe serves one command; the host must send another before the next swipe has an effect.
  cardCommand_ = CardCommand::kNone;
}

// The caller holds mutex_. The status goes after the track data, so a read with an error still
// delivers the cells.
void MsrEmulator::AnswerRawRead(uint8_t status) {
  devices::MsrRawTracks bytes;
  for (int i = 0; i < devices::kMsrTrackCount; ++i) {
    const devices::MsrCells& stripe = tracks_[i];
    auto from = stripe.begin();
    // Zeros before the first one bit are lost here, and a stripe without any one bit becomes
    // empty.
    if (conduct_.rawReadFromFirstOne) from = std::find(stripe.begin(), stripe.end(), 1);
    bytes[i] = devices::MsrBytesFromCells(devices::MsrCells(from, stripe.end()), devices::kMsrRawReadOrder);
    if (bytes[i].size() > devices::kMsrMaxTrackBytes) bytes[i].resize(devices::kMsrMaxTrackBytes);
  }
  MsrBytes answer = *devices::MsrRawBlock(bytes);
  answer.insert(answer.end(), {kMsrEsc, status});
  Answer(answer);
}

devices::MsrCells MsrEmulator::WrittenTrack(int index, const MsrBytes& bytes) const {
  devices::MsrCells track;
  // The second count belongs to track 2; tracks 1 and 3 share the first.
  if (conduct_.writesOwnLeadingZeros) track.assign(leadingZeros_[index == 1 ? 1 : 0], 0);
  const devices::MsrCells data = devices::MsrCellsFromBytes(bytes, devices::kMsrRawWriteOrder);
  track.insert(track.end(), data.begin(), data.end());
  const std::size_t cardEnd = devices::MsrCardCells(density_[index]);
  // Filling only lengthens a track; data past the card's end is not cut.
  if (conduct_.fillsToCardEnd && track.size() < cardEnd) track.resize(cardEnd, 0);
  return track;
}

void MsrEmulator::SwipeBadly() {
  std::lock_guard lock(mutex_);
  if (cardCommand_ == CardCommand::kNone) return;
  // Only the status is sent, without track data, whichever card command was waiting.
  AnswerStatus(Status(MsrStatus::kSwipeError));
  cardCommand_ = CardCommand::kNone;
}

void MsrEmulator::SwipeWithReadError() {
  std::lock_guard lock(mutex_);
  // A waiting write or erase is left waiting.
  if (cardCommand_ != CardCommand::kRawRead) return;
  AnswerRawRead(Status(MsrStatus::kReadWriteError));
  cardCommand_ = CardCommand::kNone;
}

void MsrEmulator::SendUnasked(const MsrBytes& bytes) {
  std::lock_guard lock(mutex_);
  // Goes through Answer, so the delay and the lost first ESC apply here as well.
  Answer(bytes);
}

void MsrEmulator::HangUp() {
  std::lock_guard lock(mutex_);
  cardCommand_ = CardCommand::kNone;
  for (int* fd : {&heldSlave_, &device_}) {
    // With the descriptor at -1, poll ignores it and just times out, so the thread keeps checking
    // for the stop, and the destructor does not close it twice.
    if (*fd >= 0) ::close(std::exchange(*fd, -1));
  }
}

void MsrEmulator::Answer(const MsrBytes& bytes) {
  MsrBytes sent = bytes;
  // Only the very first answer can lose its ESC, since answered_ is set right after.
  if (conduct_.losesFirstEsc && !answered_ && !sent.empty() && sent[0] == kMsrEsc) sent.erase(sent.begin());
  answered_ = true;
  if (conduct_.answerDelayMs == 0) return Transmit(sent);
  // The same delay is added to each answer, so the outbox stays in order of due time and
  // TransmitDue can stop at the first entry that is not due.
  outbox_.emplace_back(std::chrono::steady_clock::now() + std::chrono::milliseconds(conduct_.answerDelayMs), sent);
}

void MsrEmulator::TransmitDue() {
  const auto now = std::chrono::steady_clock::now();
  while (!outbox_.empty() && outbox_.front().first <= now) {
    Transmit(outbox_.front().second);
    outbox_.erase(outbox_.begin());
  }
}

void MsrEmulator::Transmit(const MsrBytes& bytes) {
  if (transport_ == Transport::kHid) {
    for (const devices::MsrHidReport& report : devices::MsrHidReportsFromMessage(bytes)) {
      // Each report must go out in one write; a failed or short one drops the rest of the message.
      if (::write(device_, report.data(), report.size()) != ssize_t(report.size())) return;
    }
    return;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    // The line may take only part of the bytes, so the loop goes on from where the last write
    // stopped.
    const ssize_t n = ::write(device_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

bool MsrEmulator::ReceiveFromHost(MsrBytes& into) {
  uint8_t buffer[512];
  const ssize_t n = ::read(device_, buffer, sizeof buffer);
  if (n <= 0) return false;
  if (transport_ == Transport::kSerial) {
    // A serial read may hold part of a command or several; TakeCommand sorts that out.
    into.assign(buffer, buffer + n);
    return true;
  }
  // An output report: the report number, then the report.
  const auto packet = devices::MsrHidPacketFromReport(std::span<const uint8_t>(buffer + 1, std::size_t(n - 1)));
  if (!packet) return false;
  into = packet->payload;
  return true;
}

bool MsrEmulator::RawAtEightBits() const { return bitsPerChar_ == std::array<uint8_t, 3>{8, 8, 8}; }

void MsrEmulator::Run() {
  for (;;) {
    {
      // The lock covers only this block, so the test can call in while the thread polls.
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      TransmitDue();
    }
    pollfd wait{device_, POLLIN, 0};
    // The 10 ms limit bounds how late a stop or a delayed answer is noticed when the host is
    // quiet.
    if (::poll(&wait, 1, 10) <= 0 || !(wait.revents & POLLIN)) continue;
    MsrBytes received;
    if (!ReceiveFromHost(received)) {
      // The host has gone; nothing comes until the emulator ends.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    std::lock_guard lock(mutex_);
    switch (behaviour_) {
      case Behaviour::kSilent:
        break;
      case Behaviour::kHangsUp:
        // As a USB adapter pulled out: the line is gone for the host.
        for (int* fd : {&heldSlave_, &device_}) ::close(std::exchange(*fd, -1));
        // The thread ends here, and the destructor can still join it.
        return;
      case Behaviour::kGarbage:
        Answer({0xFF, 'n', 'o', 'i', 's', 'e', 0x00});
        break;
      case Behaviour::kFaithful:
        inbox_.insert(inbox_.end(), received.begin(), received.end());
        // One read can complete several commands, so they are taken until none is whole.
        while (TakeCommand()) {
        }
        break;
    }
  }
}

// Returns true when a command was consumed, even a dropped one, so the caller tries again. On
// false the inbox holds no complete command, and an unfinished one stays for the next bytes.
bool MsrEmulator::TakeCommand() {
  // A byte that starts no command is line noise: dropped.
  while (!inbox_.empty() && inbox_[0] != kMsrEsc) inbox_.erase(inbox_.begin());
  if (inbox_.size() < 2) return false;
  const uint8_t letter = inbox_[1];
  std::size_t length = FixedCommandLength(letter);
  devices::MsrRawTracks written;
  if (length == 0) {
    const auto block = devices::ParseMsrRawBlock(std::span(inbox_).subspan(2), false);
    if (block.state == devices::MsrParse::kNeedMore) return false;
    if (block.state == devices::MsrParse::kMalformed) {
      // Where a malformed block ends is unknown, so everything received so far is discarded.
      inbox_.clear();
      AnswerStatus(Status(MsrStatus::kCommandFormatError));
      return false;
    }
    // The block was parsed from behind the ESC and the letter, hence the 2.
    length = 2 + block.consumed;
    written = block.value.tracks;
  }
  if (inbox_.size() < length) return false;
  const MsrBytes command(inbox_.begin(), inbox_.begin() + length);
  inbox_.erase(inbox_.begin(), inbox_.begin() + length);
  // Checked after the bytes are removed, so a dropped command neither runs later nor appears in
  // commandLetters_.
  if (std::chrono::steady_clock::now() < busyUntil_) return true;  // still resetting: dropped
  commandLetters_ += static_cast<char>(letter);

  switch (letter) {
    case 'a':  // reset: forgets the waiting command, answers nothing, keeps the coercivity
      cardCommand_ = CardCommand::kNone;
      busyUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(conduct_.busyAfterResetMs);
      break;
    case 'x':
    case 'y':
      highCoercivity_ = letter == 'x';
      AnswerStatus(Status(MsrStatus::kOk));
      break;
    case 'd': {
      const char answer = highCoercivity_ ? 'h' : 'l';
      Answer({kMsrEsc, static_cast<uint8_t>(conduct_.upperCaseCoercivityAnswer ? answer - 'a' + 'A' : answer)});
      break;
    }
    case 'e':
      Answer({kMsrEsc, 'y'});
      break;
    case 't':
      Answer({kMsrEsc, '3', 'S'});
      break;
    case 'v':
      Answer({kMsrEsc, 'R', 'E', 'V', 'H', '1', '.', '0', '2'});
      break;
    case 'o':
      // One value for each track, echoed after the status. Raw commands are refused until all
      // three are 8.
      bitsPerChar_ = {command[2], command[3], command[4]};
      Answer({kMsrEsc, Status(MsrStatus::kOk), command[2], command[3], command[4]});
      break;
    case 'z':
      leadingZeros_ = {command[2], command[3]};
      AnswerStatus(Status(MsrStatus::kOk));
      break;
    case 'b': {
      bool known = false;
      for (int track = 1; track <= devices::kMsrTrackCount; ++track) {
        for (MsrDensity density : {MsrDensity::k75Bpi, MsrDensity::k210Bpi}) {
          // One code byte stands for both a track and a density, so every pair is compared; an
          // unmatched code changes no density.
          if (devices::MsrDensityCode(track, density) != command[2]) continue;
          density_[track - 1] = density;
          known = true;
        }
      }
      AnswerStatus(known ? Status(MsrStatus::kOk) : devices::kMsrRefused);
      break;
    }
    case 'm':
    case 'n':
      if (!RawAtEightBits()) {
        AnswerStatus(Status(MsrStatus::kCommandFormatError));
        break;
      }
      // Nothing is answered yet: the reply comes with the swipe.
      cardCommand_ = letter == 'm' ? CardCommand::kRawRead : CardCommand::kRawWrite;
      pendingWrite_ = written;
      cardWanted_.notify_all();
      break;
    case 'c':
      cardCommand_ = CardCommand::kErase;
      // Set under the same lock as the command, so a swipe cannot see one without the other.
      eraseSelect_ = command[2];
      cardWanted_.notify_all();
      break;
    default:
      AnswerStatus(Status(MsrStatus::kInvalidCommand));
      break;
  }
  return true;
}

}  // namespace testing_support
