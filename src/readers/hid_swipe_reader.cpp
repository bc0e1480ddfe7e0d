/*
 * Reads swipes from a HID card reader, or from a FIFO that delivers the same reports, and turns
 * each report into typed tracks. Open refuses readers known to encrypt, Start clears out old
 * reports, and Poll gathers bytes until a report can go to SwipeOfReport. Bytes of an incomplete
 * report wait in bytes_ between polls. Once the device has gone, gone_ stays set and later calls
 * to Start and Poll report that.
 */
#include "readers/hid_swipe_reader.h"

#include <algorithm>

#include "devices/hid_swipe_report.h"

namespace readers {

namespace {

// A track's text with its sentinels: '%' opens track 1, ';' tracks 2 and 3
// ('+' is kept where a reader sends it for track 3), '?' ends each.
std::string WithSentinels(std::string text, int track) {
  // Sentinels already present are kept, so none is doubled: on track 2, "123=45" becomes
  // ";123=45?", and ";123=45?" stays as it is.
  const bool opened = !text.empty() && (text[0] == '%' || text[0] == ';' || text[0] == '+');
  if (!opened) text.insert(text.begin(), track == 1 ? '%' : ';');
  if (text.back() != '?') text += '?';
  return text;
}

bool Printable(const std::string& text) {
  // Bytes from 0x80 up fail whether char is signed or not: as negative values they miss the lower
  // bound, as positive ones the upper.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace

CharacterSwipe SwipeOfReport(const std::vector<uint8_t>& report, const std::string& path) {
  const std::optional<devices::HidSwipeReport> parsed = devices::ParseHidSwipeReport(report);
  if (!parsed) {
    return {{}, "HID-Leser " + path + ": Bericht mit " + std::to_string(report.size()) + " Bytes statt " +
                    std::to_string(devices::kHidSwipeReportSize) + " (kein Kartenleser dieser Art?)"};
  }
  CharacterSwipe swipe;
  for (int t = 0; t < 3; ++t) {
    const devices::HidTrack& track = parsed->tracks[static_cast<size_t>(t)];
    // A non-zero status lists the track as unread, without text. A track with status 0 and no text
    // is left out, and if that holds for all three, Checked supplies the fault.
    if (track.status != 0) {
      swipe.swipe.tracks.push_back({t + 1, {}, true});
    } else if (!track.text.empty()) {
      if (!Printable(track.text)) {
        return {{}, "HID-Leser " + path + ": Spur " + std::to_string(t + 1) +
                        " enthält Bytes, die kein Kartenzeichen sind: verschlüsselt der Leser? "
                        "Verschlüsselnde Leser liefern keine Klardaten."};
      }
      swipe.swipe.tracks.push_back({t + 1, WithSentinels(track.text, t + 1), false});
    }
  }
  return Checked(std::move(swipe), "der Leser nennt die Karte: " + devices::HidCardKindText(parsed->cardKind));
}

std::unique_ptr<HidSwipeReader> HidSwipeReader::Open(const std::string& path, std::string& failure) {
  std::unique_ptr<platform::InputDevice> device = platform::InputDevice::Open(path, "plugdev", failure);
  if (!device) return nullptr;
  if (const auto ids = device->HidIds(); ids && devices::IsEncryptingHidReader(ids->first, ids->second)) {
    char id[16];
    std::snprintf(id, sizeof id, "%04x:%04x", ids->first, ids->second);
    failure = path + " ist ein verschlüsselnder Leser (" + id +
              "): er sendet die Spuren nur verschlüsselt, magstripe kann sie nicht lesen.";
    return nullptr;
  }
  return std::unique_ptr<HidSwipeReader>(new HidSwipeReader(path, std::move(device)));
}

std::string HidSwipeReader::Start() {
  if (gone_) return "Das Gerät " + path_ + " ist nicht mehr da.";
  // Only a real device is drained, with a time-out of 0 so that the loop ends once nothing is
  // waiting. From a FIFO, the waiting bytes may be the very swipe to be read.
  if (device_->IsDevice()) {
    // A report from before the read does not belong to it.
    std::vector<uint8_t> stale;
    while (device_->Read(stale, devices::kHidSwipeReportSize, 0) == platform::InputDevice::ReadEnd::kData) stale.clear();
    bytes_.clear();
  }
  return {};
}

std::optional<CharacterSwipe> HidSwipeReader::Poll(int timeoutMs) {
  if (gone_) return CharacterSwipe{{}, "Das Gerät " + path_ + " ist nicht mehr da."};
  // hidraw hands over one report a read; a FIFO as much as has come.
  const size_t want = device_->IsDevice() ? devices::kHidSwipeReportSize + 1 : devices::kHidSwipeReportSize - bytes_.size();
  const platform::InputDevice::ReadEnd end = device_->Read(bytes_, want, timeoutMs);
  if (end == platform::InputDevice::ReadEnd::kGone) {
    // Bytes that came before the end are still passed on as a report, even a short one; the next
    // Poll then says that the device is gone.
    gone_ = true;
    if (bytes_.empty()) return CharacterSwipe{{}, "Das Gerät " + path_ + " ist nicht mehr da (ausgesteckt?)."};
  } else if (end == platform::InputDevice::ReadEnd::kNothing ||
             (!device_->IsDevice() && bytes_.size() < devices::kHidSwipeReportSize)) {
    return std::nullopt;
  }
  std::vector<uint8_t> report = std::move(bytes_);
  // A moved-from vector has no guaranteed content, and the next Poll counts on an empty one to
  // work out how much to read.
  bytes_.clear();
  return SwipeOfReport(report, path_);
}

}  // namespace readers
