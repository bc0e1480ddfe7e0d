/*
 * Presents a magnetic-stripe reader-writer as a card source. A read or write is started once and
 * then polled, and after most steps the device's status line is copied into note_ for display. A
 * bad swipe arms the next read by itself, whereas a device error sets failed_, which silences
 * Listen until StartListening is called again.
 */
#include "platform/msr_card_source.h"

#include <cmath>

#include "kit/cp437.h"

namespace platform {

double MsrTrackBitsPerInch(int track) { return track == 2 ? 75 : 210; }

MsrDensity MsrDensityNear(double bitsPerInch) {
  // Halfway between the two densities on a ratio scale.
  return bitsPerInch < std::sqrt(75.0 * 210.0) ? MsrDensity::k75Bpi : MsrDensity::k210Bpi;
}

MsrCardSourceOpening MsrCardSource::Open(const std::string& path, int track) {
  MsrOpening opening = MsrDevice::Open(path, track);
  if (!opening.device) return {nullptr, std::move(opening.failure)};
  return {std::unique_ptr<MsrCardSource>(new MsrCardSource(path, std::move(opening.device))), {}};
}

std::string MsrCardSource::Describe() const {
  return kit::Cp437FromUtf8("Leser/Schreiber " + path_ + ", Spur " + std::to_string(device_->track()));
}

std::string MsrCardSource::StartListening() {
  // Cleared before the attempt, so an earlier device error does not block the new read.
  failed_ = false;
  if (!device_->StartRawRead()) return device_->StatusLine();
  note_ = device_->StatusLine();
  return {};
}

std::optional<slot::SourcedSwipe> MsrCardSource::Listen() {
  if (failed_) return {};
  MsrOutcome outcome = device_->Poll();
  switch (outcome.kind) {
    case MsrOutcomeKind::kPending:
      return {};
    case MsrOutcomeKind::kDone:
      note_ = device_->StatusLine();
      return slot::SourcedSwipe{
          .cells = std::move(outcome.cells), .fluxSeconds = {}, .bitsPerInch = MsrTrackBitsPerInch(device_->track())};
    case MsrOutcomeKind::kSwipeError:
      // The user swipes again; the error stays on show until then.
      note_ = device_->StatusLine();
      if (!device_->StartRawRead()) {
        note_ = device_->StatusLine();
        failed_ = true;
      }
      return {};
    case MsrOutcomeKind::kDeviceError:
      note_ = device_->StatusLine();
      failed_ = true;
      return {};
  }
  return {};
}

bool MsrCardSource::StartWrite(const std::vector<uint8_t>& cells, double bitsPerInch) {
  const bool started = device_->StartRawWrite(cells, MsrDensityNear(bitsPerInch));
  note_ = device_->StatusLine();
  return started;
}

bool MsrCardSource::PollWrite() {
  const MsrOutcome outcome = device_->Poll();
  // Success and failure both end the write; the status line tells which it was.
  if (outcome.kind == MsrOutcomeKind::kPending) return false;
  note_ = device_->StatusLine();
  return true;
}

}  // namespace platform
