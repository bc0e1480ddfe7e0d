#include "devices/msr_device.h"

#include <chrono>

#include "kit/cp437.h"

namespace devices {
namespace {

constexpr uint8_t kRawBitsPerChar = 8;
constexpr uint8_t kOk = static_cast<uint8_t>(MsrStatus::kOk);

std::string NoAnswerLine() { return kit::Cp437FromUtf8("Gerät antwortet nicht"); }
std::string GarbledAnswerLine() { return kit::Cp437FromUtf8("Gerät antwortet unverständlich"); }
std::string LostLine() { return kit::Cp437FromUtf8("Verbindung zum Gerät unterbrochen"); }

}  // namespace

std::optional<std::string> MsrTrackFailure(int track) {
  if (track >= 1 && track <= kMsrTrackCount) return std::nullopt;
  return "Spur " + std::to_string(track) + " gibt es nicht (1, 2 oder 3).";
}

MsrOpening MsrDevice::Open(std::unique_ptr<MsrLink> link, const std::string& name, int track) {
  if (std::optional<std::string> failure = MsrTrackFailure(track)) return {nullptr, std::move(*failure)};
  std::unique_ptr<MsrDevice> device(new MsrDevice(std::move(link), track));
  device->link_->Send(MsrResetCommand());
  const std::optional<bool> answered = device->Ask(MsrCommunicationTestCommand(), ParseMsrCommunicationTest);
  if (!answered) {
    const bool garbled = device->statusLine_ == GarbledAnswerLine();
    return {nullptr, "Das Gerät an " + name +
                         (garbled ? " antwortet unverständlich auf den Verbindungstest."
                                  : " antwortet nicht auf den Verbindungstest (2 s).")};
  }
  device->statusLine_ = kit::Cp437FromUtf8("Gerät bereit");
  return {std::move(device), {}};
}

template <typename Parser>
auto MsrDevice::Ask(const MsrBytes& command, Parser parse) -> std::optional<decltype(parse(MsrBytes{}).value)> {
  using Clock = std::chrono::steady_clock;
  link_->Flush();
  if (!link_->Send(command)) {
    statusLine_ = LostLine();
    return std::nullopt;
  }
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kMsrAnswerTimeoutMs);
  MsrBytes answer;
  for (;;) {
    const auto parsed = parse(answer);
    if (parsed.state == MsrParse::kDone) return parsed.value;
    if (parsed.state == MsrParse::kMalformed) {
      statusLine_ = GarbledAnswerLine();
      return std::nullopt;
    }
    const Clock::time_point now = Clock::now();
    if (now >= deadline) {
      statusLine_ = NoAnswerLine();
      return std::nullopt;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    if (!link_->Receive(answer, static_cast<int>(left))) {
      statusLine_ = LostLine();
      return std::nullopt;
    }
  }
}

std::optional<uint8_t> MsrDevice::Model() {
  const std::optional<uint8_t> model = Ask(MsrModelCommand(), ParseMsrModel);
  if (model) statusLine_ = kit::Cp437FromUtf8(std::string("Gerät: Modell ") + static_cast<char>(*model));
  return model;
}

std::optional<std::string> MsrDevice::Firmware() {
  const std::optional<std::string> firmware = Ask(MsrFirmwareCommand(), ParseMsrFirmware);
  if (firmware) statusLine_ = kit::Cp437FromUtf8("Gerät: Firmware ") + *firmware;
  return firmware;
}

bool MsrDevice::SetBitsPerCharForRaw() {
  const std::optional<MsrBitsPerChar> set =
      Ask(MsrSetBitsPerCharCommand(kRawBitsPerChar, kRawBitsPerChar, kRawBitsPerChar), ParseMsrBitsPerChar);
  if (!set) return false;
  const bool allEight = set->bits == std::array<uint8_t, kMsrTrackCount>{8, 8, 8};
  if (set->status != kOk || !allEight) {
    statusLine_ = MsrStatusText(set->status != kOk ? set->status : kMsrRefused);
    return false;
  }
  return true;
}

bool MsrDevice::StartWaitingForCard(const MsrBytes& command, Waiting waiting) {
  link_->Flush();
  if (!link_->Send(command)) {
    statusLine_ = LostLine();
    return false;
  }
  answer_.clear();
  waiting_ = waiting;
  statusLine_ = kit::Cp437FromUtf8("Gerät wartet auf die Karte");
  return true;
}

bool MsrDevice::StartRawRead() {
  return SetBitsPerCharForRaw() && StartWaitingForCard(MsrRawReadCommand(), Waiting::kRead);
}

bool MsrDevice::StartRawWrite(std::span<const uint8_t> cells, MsrDensity density) {
  MsrRawTracks tracks;
  tracks[track_ - 1] = RawWriteBytesFromCells(cells);
  const std::optional<MsrBytes> command = MsrRawWriteCommand(tracks);
  if (!command) {
    statusLine_ =
        kit::Cp437FromUtf8("Spur zu lang für das Gerät (höchstens " + std::to_string(kMsrMaxTrackBytes * 8) + " Bits)");
    return false;
  }
  const std::optional<uint8_t> densitySet = Ask(MsrSetDensityCommand(track_, density), ParseMsrStatus);
  if (!densitySet) return false;
  if (*densitySet != kOk) {
    statusLine_ = MsrStatusText(*densitySet);
    return false;
  }
  return SetBitsPerCharForRaw() && StartWaitingForCard(*command, Waiting::kStatus);
}

bool MsrDevice::StartErase() { return StartWaitingForCard(MsrEraseCommand(MsrEraseSelect(track_)), Waiting::kStatus); }

MsrOutcome MsrDevice::Finish(MsrOutcomeKind kind, std::string statusLine, MsrCells cells) {
  waiting_ = Waiting::kNothing;
  statusLine_ = std::move(statusLine);
  return {kind, std::move(cells)};
}

MsrOutcome MsrDevice::Poll() {
  if (waiting_ == Waiting::kNothing) return {MsrOutcomeKind::kDeviceError, {}};
  if (!link_->Receive(answer_, 0)) return Finish(MsrOutcomeKind::kDeviceError, LostLine());
  MsrParse state;
  uint8_t status = 0;
  MsrCells cells;
  if (waiting_ == Waiting::kRead) {
    const MsrParsed<MsrRawAnswer> parsed = ParseMsrRawBlock(answer_, true);
    state = parsed.state;
    status = parsed.value.status;
    cells = CellsFromRawRead(parsed.value.tracks[track_ - 1]);
  } else {
    const MsrParsed<uint8_t> parsed = ParseMsrStatus(answer_);
    state = parsed.state;
    status = parsed.value;
  }
  if (state == MsrParse::kNeedMore) return {MsrOutcomeKind::kPending, {}};
  if (state == MsrParse::kMalformed) return Finish(MsrOutcomeKind::kDeviceError, GarbledAnswerLine());
  if (status == kOk) return Finish(MsrOutcomeKind::kDone, MsrStatusText(status), std::move(cells));
  if (status == static_cast<uint8_t>(MsrStatus::kSwipeError)) {
    return Finish(MsrOutcomeKind::kSwipeError, MsrStatusText(status));
  }
  return Finish(MsrOutcomeKind::kDeviceError, MsrStatusText(status));
}

void MsrDevice::Cancel() {
  link_->Send(MsrResetCommand());
  link_->Flush();
  waiting_ = Waiting::kNothing;
  statusLine_ = kit::Cp437FromUtf8("Gerät zurückgesetzt");
}

}  // namespace devices
