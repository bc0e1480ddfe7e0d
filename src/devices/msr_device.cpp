/*
 * Drives a card device over a link that can go silent, garbled or dead. Open resets the device and
 * hands it out only once it answers the communication test. Short commands go through Ask, which
 * blocks until an answer parses or time runs out; the Start methods send their settings that way,
 * then the card command, and return without waiting for the swipe. Poll collects that answer piece
 * by piece without blocking. waiting_ tells Poll what to parse, lateUntil_ how long an unanswered
 * command may still be answered, and statusLine_ holds the text for the user.
 */
#include "devices/msr_device.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "tui/kit/cp437.h"

namespace devices {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kRawBitsPerChar = 8;
constexpr uint8_t kOk = static_cast<uint8_t>(MsrStatus::kOk);
constexpr uint8_t kReadError = static_cast<uint8_t>(MsrStatus::kReadWriteError);
// One try of the communication test; a device still resetting drops it.
constexpr int kGreetingTryMs = 250;

std::string NoAnswerLine() { return kit::Cp437FromUtf8("Gerät antwortet nicht"); }
std::string GarbledAnswerLine() { return kit::Cp437FromUtf8("Gerät antwortet unverständlich"); }
std::string LostLine() { return kit::Cp437FromUtf8("Verbindung zum Gerät unterbrochen"); }

int MillisecondsUntil(Clock::time_point deadline) {
  // Rounded up: 0.3 ms left gives 1, not 0, so a loop on the deadline does not spin through its
  // last millisecond. A deadline already past gives 0.
  return static_cast<int>(
      std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count()));
}

}  // namespace

uint8_t MsrDefaultLeadingZeros(int track) { return track == 2 ? 22 : 61; }

MsrCells WithLeadingZeros(const MsrCells& cells, int track) {
  MsrCells framed(MsrDefaultLeadingZeros(track), 0);
  framed.insert(framed.end(), cells.begin(), cells.end());
  return framed;
}

std::size_t MsrCardCells(MsrDensity density) { return density == MsrDensity::k210Bpi ? 709 : 253; }

std::optional<std::string> MsrTrackFailure(int track) {
  if (track >= 1 && track <= kMsrTrackCount) return std::nullopt;
  return "Spur " + std::to_string(track) + " gibt es nicht (1, 2 oder 3).";
}

MsrOpening MsrDevice::Open(std::unique_ptr<MsrLink> link, const std::string& name, int track,
                           MsrCoercivity coercivity) {
  // Checked before anything is sent, because track_ - 1 later indexes the arrays kept per track.
  if (std::optional<std::string> failure = MsrTrackFailure(track)) return {nullptr, std::move(*failure)};
  std::unique_ptr<MsrDevice> device(new MsrDevice(std::move(link), track, coercivity));
  if (!device->Greet()) {
    switch (device->failure_) {
      case Failure::kGarbled:
        return {nullptr, "Das Gerät an " + name + " antwortet unverständlich auf den Verbindungstest."};
      case Failure::kLost:
        return {nullptr,
                "Die Verbindung zum Gerät an " + name + " ist abgebrochen (Gerät abgezogen oder Leitung aufgelegt)."};
      default:
        return {nullptr, "Das Gerät an " + name + " antwortet nicht auf den Verbindungstest (2 s)."};
    }
  }
  device->statusLine_ = kit::Cp437FromUtf8("Gerät bereit");
  return {std::move(device), {}};
}

bool MsrDevice::Greet() {
  // Taken before the reset, so the pause after it uses up part of the same time. The do loop still
  // makes at least one try.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kMsrAnswerTimeoutMs);
  if (!link_->Send(MsrResetCommand())) {
    Fail(Failure::kLost);
    return false;
  }
  if (!PauseAfterReset()) {
    Fail(Failure::kLost);
    return false;
  }
  // A garbled or late answer is taken like silence and the test asked
  // again; the device counts as garbled only when nothing better came.
  // A late answer to one try is welcome as the next one's; only the command
  // after the greeting waits for the answers still owed.
  bool garbled = false;
  Clock::time_point owed{};
  do {
    const int left = MillisecondsUntil(deadline);
    // SendCommand would sit out lateUntil_ before each try, so it is emptied here and its latest
    // value kept in owed. It is put back after the try, even a successful one, and the next
    // command then waits for it.
    owed = std::max(owed, std::exchange(lateUntil_, Clock::time_point{}));
    const bool answered =
        Ask(MsrCommunicationTestCommand(), ParseMsrCommunicationTest, std::min(left, kGreetingTryMs)).has_value();
    lateUntil_ = std::max(owed, lateUntil_);
    if (answered) return true;
    if (failure_ == Failure::kLost) return false;
    garbled = garbled || failure_ == Failure::kGarbled;
  } while (Clock::now() < deadline);
  // The last try may have ended in silence and left kSilent; an earlier garbled answer outranks
  // that, since it shows that something is on the line.
  if (garbled) Fail(Failure::kGarbled);
  return false;
}

// A device still resetting drops what it is sent: the pause lets it finish,
// and whatever it said meanwhile is dropped. False when the line went dead.
bool MsrDevice::PauseAfterReset() {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kMsrResetPauseMs);
  MsrBytes meanwhile;
  // Receive may return before its time is up, so only the clock ends the pause.
  while (Clock::now() < end) {
    if (!link_->Receive(meanwhile, MillisecondsUntil(end))) return false;
  }
  link_->Flush();
  return true;
}

// Keeps the reason and the line shown for it in step; Greet and Open choose by failure_. A
// successful Ask sets kNone itself and leaves the line to its caller.
void MsrDevice::Fail(Failure failure) {
  failure_ = failure;
  switch (failure) {
    case Failure::kSilent:
      statusLine_ = NoAnswerLine();
      break;
    case Failure::kGarbled:
      statusLine_ = GarbledAnswerLine();
      break;
    case Failure::kLost:
      statusLine_ = LostLine();
      break;
    case Failure::kNone:
      break;
  }
}

bool MsrDevice::SendCommand(const MsrBytes& command) {
  MsrBytes late;
  // An answer still owed to an earlier command would be taken for this one's. So its time is
  // waited out, whatever came is thrown away, and only then is the command sent.
  while (Clock::now() < lateUntil_) {
    if (!link_->Receive(late, MillisecondsUntil(lateUntil_))) {
      Fail(Failure::kLost);
      return false;
    }
  }
  link_->Flush();
  if (!link_->Send(command)) {
    Fail(Failure::kLost);
    return false;
  }
  return true;
}

template <typename Parser>
auto MsrDevice::Ask(const MsrBytes& command, Parser parse, int timeoutMs)
    -> std::optional<decltype(parse(MsrBytes{}).value)> {
  if (!SendCommand(command)) return std::nullopt;
  const Clock::time_point sent = Clock::now();
  const Clock::time_point deadline = sent + std::chrono::milliseconds(timeoutMs);
  MsrBytes answer;
  bool garbled = false;
  for (;;) {
    // Parsed before the deadline is looked at, so that bytes from the last Receive still count.
    const auto parsed = parse(answer);
    if (parsed.state == MsrParse::kDone) {
      failure_ = Failure::kNone;
      return parsed.value;
    }
    if (parsed.state == MsrParse::kMalformed) {
      // Noise, or the tail of an earlier answer: skipped up to the next ESC.
      garbled = true;
      // The search starts at the second byte: even an answer that begins with ESC loses at least
      // one byte, so the loop gets on. Without another ESC everything goes. A parser must
      // therefore not call an empty answer malformed.
      const auto next = std::find(answer.begin() + 1, answer.end(), kMsrEsc);
      answer.erase(answer.begin(), next);
      continue;
    }
    if (Clock::now() >= deadline) {
      // Only plain silence leaves an answer owed. The time runs from the sending, not from the end
      // of the wait.
      if (!garbled) lateUntil_ = sent + std::chrono::milliseconds(kMsrLateAnswerMs);
      Fail(garbled ? Failure::kGarbled : Failure::kSilent);
      return std::nullopt;
    }
    if (!link_->Receive(answer, MillisecondsUntil(deadline))) {
      Fail(Failure::kLost);
      return std::nullopt;
    }
  }
}

bool MsrDevice::AskOk(const MsrBytes& command) {
  const std::optional<uint8_t> status = Ask(command, ParseMsrStatus);
  // Without an answer Ask has already set the line; the status text is only for a device that
  // answered with something other than OK.
  if (!status) return false;
  if (*status != kOk) {
    statusLine_ = MsrStatusText(*status);
    return false;
  }
  return true;
}

std::optional<uint8_t> MsrDevice::Model() {
  const std::optional<uint8_t> model = Ask(MsrModelCommand(), ParseMsrModel);
  if (model) statusLine_ = kit::Cp437FromUtf8(std::string("Gerät: Modell ") + static_cast<char>(*model));
  return model;
}

// Sets no line on success: SetCoercivity and WriteErrorLine each word the result for their own
// case.
std::optional<MsrCoercivity> MsrDevice::Coercivity() { return Ask(MsrGetCoercivityCommand(), ParseMsrCoercivity); }

std::optional<std::string> MsrDevice::Firmware() {
  const std::optional<std::string> firmware = Ask(MsrFirmwareCommand(), ParseMsrFirmware);
  if (firmware) statusLine_ = kit::Cp437FromUtf8("Gerät: Firmware ") + *firmware;
  return firmware;
}

bool MsrDevice::SetBitsPerCharForRaw() {
  const std::optional<MsrBitsPerChar> set =
      Ask(MsrSetBitsPerCharCommand(kRawBitsPerChar, kRawBitsPerChar, kRawBitsPerChar), ParseMsrBitsPerChar);
  if (!set) return false;
  // The answer names the widths now in force. An OK with other widths counts as refused, because
  // raw cells travel as whole bytes of 8.
  const bool allEight = set->bits == std::array<uint8_t, kMsrTrackCount>{8, 8, 8};
  if (set->status != kOk || !allEight) {
    statusLine_ = MsrStatusText(set->status != kOk ? set->status : kMsrRefused);
    return false;
  }
  return true;
}

// Some devices power up in low coercivity and keep it through a reset: it is
// set before every write and erase, and read back.
bool MsrDevice::SetCoercivity() {
  if (!AskOk(MsrSetCoercivityCommand(coercivity_))) return false;
  const std::optional<MsrCoercivity> set = Coercivity();
  if (!set) return false;
  if (*set != coercivity_) {
    statusLine_ =
        kit::Cp437FromUtf8(coercivity_ == MsrCoercivity::kHigh ? "Gerät bleibt bei niedriger Koerzitivkraft (LoCo)"
                                                               : "Gerät bleibt bei hoher Koerzitivkraft (HiCo)");
    return false;
  }
  return true;
}

bool MsrDevice::SetDensity(int track, MsrDensity density) { return AskOk(MsrSetDensityCommand(track, density)); }

bool MsrDevice::StartWaitingForCard(const MsrBytes& command, Waiting waiting) {
  if (!SendCommand(command)) return false;
  answer_.clear();
  // Changed only once the command is out, so a failed send starts no wait. answer_ is emptied
  // first, or Poll would parse leftovers of the swipe before.
  waiting_ = waiting;
  statusLine_ = kit::Cp437FromUtf8("Gerät wartet auf die Karte");
  return true;
}

bool MsrDevice::StartRawRead() {
  // Unless densities were chosen, none is sent and the device keeps its own. A read brings in all
  // three tracks, so all three are set.
  for (int track = 1; densitiesChosen_ && track <= kMsrTrackCount; ++track) {
    if (!SetDensity(track, densities_[track - 1])) return false;
  }
  return SetBitsPerCharForRaw() && StartWaitingForCard(MsrRawReadCommand(), Waiting::kRead);
}

bool MsrDevice::StartRawWrite(std::span<const uint8_t> cells, MsrDensity density) {
  // A copy: the density given here holds for this write and leaves the stored ones alone. The
  // other two tracks stay unset and are not written.
  MsrDensities densities = densities_;
  densities[track_ - 1] = density;
  MsrTrackCells tracks;
  tracks[track_ - 1] = MsrCells(cells.begin(), cells.end());
  return StartRawWrite(tracks, densities);
}

bool MsrDevice::StartRawWrite(const MsrTrackCells& tracks) { return StartRawWrite(tracks, densities_); }

bool MsrDevice::StartRawWrite(const MsrTrackCells& tracks, const MsrDensities& densities) {
  // The device lays down its own leading zeros: it is told how many went
  // before the first 1 and gets the cells from there on. ESC z counts at
  // most 255, and tracks 1 and 3 share a count.
  const auto zerosOf = [&](int index) -> std::size_t {
    // A track that is not written gives the highest count, so it never decides the minimum it
    // shares.
    if (!tracks[index]) return 255;
    const MsrCells& cells = *tracks[index];
    return std::min<std::size_t>(255, static_cast<std::size_t>(std::find(cells.begin(), cells.end(), 1) - cells.begin()));
  };
  // With 61 zeros on track 1 and 30 on track 3 the shared count is 30, and track 1 carries its
  // other 31 zeros in its own cells.
  const std::size_t outerZeros = std::min(zerosOf(0), zerosOf(2));
  const std::size_t track2Zeros = zerosOf(1);
  MsrRawTracks bytes;
  for (int i = 0; i < kMsrTrackCount; ++i) {
    if (!tracks[i]) continue;
    const std::span<const uint8_t> cells(*tracks[i]);
    bytes[i] = RawWriteBytesFromCells(cells.subspan(std::min(cells.size(), i == 1 ? track2Zeros : outerZeros)));
  }
  // Put together before any setting is sent, so a track that is too long is refused with the
  // device untouched.
  const std::optional<MsrBytes> command = MsrRawWriteCommand(bytes);
  if (!command) {
    statusLine_ =
        kit::Cp437FromUtf8("Spur zu lang für das Gerät (höchstens " + std::to_string(kMsrMaxTrackBytes * 8) + " Bits)");
    return false;
  }
  for (int track = 1; track <= kMsrTrackCount; ++track) {
    if (tracks[track - 1] && !SetDensity(track, densities[track - 1])) return false;
  }
  const auto zerosByte = [](std::size_t zeros, int track) {
    // When neither track 1 nor track 3 is written their count is 255 and the usual 61 is sent
    // instead; for an unwritten track 2 it is 22.
    return static_cast<uint8_t>(zeros == 255 ? MsrDefaultLeadingZeros(track) : zeros);
  };
  const MsrBytes setZeros = MsrSetLeadingZerosCommand(zerosByte(outerZeros, 1), zerosByte(track2Zeros, 2));
  // The chain stops at the first setting that fails. The write command has to come last, since the
  // device waits for the card from then on.
  return SetCoercivity() && AskOk(setZeros) && SetBitsPerCharForRaw() && StartWaitingForCard(*command, Waiting::kStatus);
}

bool MsrDevice::StartErase() {
  return SetCoercivity() && StartWaitingForCard(MsrEraseCommand(MsrEraseSelect(track_)), Waiting::kStatus);
}

bool MsrDevice::StartErase(const std::array<bool, kMsrTrackCount>& tracks) {
  const std::optional<uint8_t> select = MsrEraseSelectOf(tracks);
  // With no track chosen there is nothing to select, and the erase ends here before the coercivity
  // is touched.
  if (!select) {
    statusLine_ = kit::Cp437FromUtf8("keine Spur zum Löschen gewählt");
    return false;
  }
  return SetCoercivity() && StartWaitingForCard(MsrEraseCommand(*select), Waiting::kStatus);
}

std::string MsrDevice::WriteErrorLine() {
  // Short enough for the prompt line.
  const std::optional<MsrCoercivity> set = Coercivity();
  if (!set) return kit::Cp437FromUtf8("Schreibfehler (Koerzitivkraft nicht abfragbar)");
  if (*set == MsrCoercivity::kLow) {
    return kit::Cp437FromUtf8("Schreibfehler bei LoCo: eine HiCo-Karte braucht hohe Koerzitivkraft");
  }
  return kit::Cp437FromUtf8("Schreibfehler bei HiCo: Karte beschädigt oder falsch eingelegt?");
}

// Ends the wait: until the next Start, Poll reports a device error. The line is taken by value
// because Poll also passes statusLine_ itself.
MsrOutcome MsrDevice::Finish(MsrOutcome outcome, std::string statusLine) {
  waiting_ = Waiting::kNothing;
  statusLine_ = std::move(statusLine);
  return outcome;
}

MsrOutcome MsrDevice::Poll() {
  if (waiting_ == Waiting::kNothing) return {MsrOutcomeKind::kDeviceError, {}, false};
  // A wait of 0 takes only what has already arrived. answer_ grows from call to call and is parsed
  // from its beginning each time.
  if (!link_->Receive(answer_, 0)) {
    Fail(Failure::kLost);
    return Finish({MsrOutcomeKind::kDeviceError, {}, false}, statusLine_);
  }
  MsrParse state;
  uint8_t status = 0;
  MsrOutcome outcome{MsrOutcomeKind::kDone, {}, false};
  if (waiting_ == Waiting::kRead) {
    const MsrParsed<MsrRawAnswer> parsed = ParseMsrRawBlock(answer_, true);
    state = parsed.state;
    status = parsed.value.status;
    // Filled before the status is judged, so that the cells are at hand if a read error came with
    // them.
    for (int i = 0; i < kMsrTrackCount; ++i) outcome.tracks[i] = CellsFromRawRead(parsed.value.tracks[i]);
  } else {
    const MsrParsed<uint8_t> parsed = ParseMsrStatus(answer_);
    state = parsed.state;
    status = parsed.value;
  }
  if (state == MsrParse::kNeedMore) return {MsrOutcomeKind::kPending, {}, false};
  // Unlike Ask, this does not skip ahead to the next ESC: a garbled answer ends the swipe.
  if (state == MsrParse::kMalformed) return Finish({MsrOutcomeKind::kDeviceError, {}, false}, GarbledAnswerLine());
  if (status == kOk) return Finish(std::move(outcome), MsrStatusText(status));
  // A bad card is what some users study: what came with a read error is kept.
  const bool anyData =
      std::any_of(outcome.tracks.begin(), outcome.tracks.end(), [](const MsrCells& cells) { return !cells.empty(); });
  // A read error without a single cell falls through to the plain device error at the end.
  if (status == kReadError && waiting_ == Waiting::kRead && anyData) {
    outcome.readError = true;
    return Finish(std::move(outcome), kit::Cp437FromUtf8("Gerät meldet einen Lesefehler"));
  }
  if (status == static_cast<uint8_t>(MsrStatus::kSwipeError)) {
    return Finish({MsrOutcomeKind::kSwipeError, {}, false}, MsrStatusText(status));
  }
  // Reading and writing share this error code; waiting_ tells them apart. The wait is over before
  // WriteErrorLine, which sends a command of its own.
  if ((status == kReadError || status == kMsrRefused) && waiting_ == Waiting::kStatus) {
    waiting_ = Waiting::kNothing;
    return Finish({MsrOutcomeKind::kDeviceError, {}, false}, WriteErrorLine());
  }
  return Finish({MsrOutcomeKind::kDeviceError, {}, false}, MsrStatusText(status));
}

void MsrDevice::Cancel() {
  // Goes past SendCommand and so does not sit out a late answer first. The pause is skipped when
  // the reset could not be sent, but the wait ends either way; a dead line shows at the next
  // command.
  if (link_->SendCancel(MsrResetCommand())) PauseAfterReset();
  waiting_ = Waiting::kNothing;
  statusLine_ = kit::Cp437FromUtf8("Gerät zurückgesetzt");
}

}  // namespace devices
