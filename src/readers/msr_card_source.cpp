#include "readers/msr_card_source.h"

#include <cmath>

#include "tui/kit/cp437.h"
#include "platform/msr_link_open.h"

namespace readers {

double MsrTrackBitsPerInch(int track) { return track == 2 ? 75 : 210; }

devices::MsrDensity MsrDensityNear(double bitsPerInch) {
  // Halfway between the two densities on a ratio scale.
  return bitsPerInch < std::sqrt(75.0 * 210.0) ? devices::MsrDensity::k75Bpi : devices::MsrDensity::k210Bpi;
}

MsrCardSourceOpening MsrCardSource::Open(const std::string& path, int track, devices::MsrCoercivity coercivity) {
  devices::MsrOpening opening = platform::OpenMsrDevice(path, track, coercivity);
  if (!opening.device) return {nullptr, std::move(opening.failure)};
  return {std::unique_ptr<MsrCardSource>(new MsrCardSource(path, std::move(opening.device))), {}};
}

std::string MsrCardSource::Describe() const {
  return kit::Cp437FromUtf8("Leser/Schreiber " + path_ + ", Spur " + std::to_string(device_->track()));
}

std::string MsrCardSource::StartListening() {
  failed_ = false;
  if (!device_->StartRawRead()) return device_->StatusLine();
  note_ = device_->StatusLine();
  return {};
}

std::optional<slot::SourcedSwipe> MsrCardSource::Listen() {
  if (failed_) return {};
  devices::MsrOutcome outcome = device_->Poll();
  switch (outcome.kind) {
    case devices::MsrOutcomeKind::kPending:
      return {};
    case devices::MsrOutcomeKind::kDone: {
      // A raw read starts at the first 1 cell; the card holds zeros before
      // it. The device's own count stands in for them, so that the record
      // has the leading zeros a reader needs, and keeps them when written back.
      note_ = device_->StatusLine();
      const int track = device_->track();
      return slot::StripeSwipe(devices::WithLeadingZeros(outcome.Track(track), track), MsrTrackBitsPerInch(track));
    }
    case devices::MsrOutcomeKind::kSwipeError:
      // The user swipes again; the error stays on show until then.
      note_ = device_->StatusLine();
      if (!device_->StartRawRead()) {
        note_ = device_->StatusLine();
        failed_ = true;
      }
      return {};
    case devices::MsrOutcomeKind::kDeviceError:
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
  const devices::MsrOutcome outcome = device_->Poll();
  if (outcome.kind == devices::MsrOutcomeKind::kPending) return false;
  note_ = device_->StatusLine();
  return true;
}

}  // namespace readers
