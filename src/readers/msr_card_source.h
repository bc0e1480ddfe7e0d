#pragma once
// A reader-writer of the MSR605 family as the slot's card source: a read
// reads the chosen track raw and plays its cells, after the leading zeros the
// device writes, as a card at the track's density; a written card's cells go
// to the device as a raw write at the density their spacing implies, with the
// coercivity chosen. The note is the device's state.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/msr_device.h"
#include "devices/msr_protocol.h"
#include "slot/card_source.h"

namespace readers {

class MsrCardSource;

struct MsrCardSourceOpening {
  std::unique_ptr<MsrCardSource> source;
  std::string failure;  // why not, in German (UTF-8, for standard error)
};

// Tracks 1 and 3 are written at 210 bits per inch, track 2 at 75.
double MsrTrackBitsPerInch(int track);
// The device density nearest to a written track's.
devices::MsrDensity MsrDensityNear(double bitsPerInch);

class MsrCardSource : public slot::CardSource {
 public:
  static MsrCardSourceOpening Open(const std::string& path, int track,
                                   devices::MsrCoercivity coercivity = devices::MsrCoercivity::kHigh);

  std::string Describe() const override;
  std::string StartListening() override;
  std::optional<slot::SourcedSwipe> Listen() override;
  bool StartWrite(const std::vector<uint8_t>& cells, double bitsPerInch) override;
  bool PollWrite() override;
  void Cancel() override { device_->Cancel(); }
  const std::string& Note() const override { return note_; }

 private:
  MsrCardSource(std::string path, std::unique_ptr<devices::MsrDevice> device)
      : path_(std::move(path)), device_(std::move(device)) {}

  std::string path_;
  std::unique_ptr<devices::MsrDevice> device_;
  bool failed_ = false;  // the device gave up the read; nothing more comes
  std::string note_;
};

}  // namespace readers
