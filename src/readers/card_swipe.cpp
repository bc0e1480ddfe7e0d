#include "readers/card_swipe.h"

#include "readers/swipe_wait.h"
#include "devices/msr_device.h"
#include "tui/kit/cp437.h"
#include "readers/live_swipe_source.h"
#include "platform/msr_link_open.h"
#include "readers/recorded_swipe_file.h"
#include "slot/demo_card.h"

namespace readers {

namespace {

CardSwipe Failed(std::string why) { return {{}, std::nullopt, std::move(why)}; }

CardSwipe FromReaderWriter(const ReaderChoice& reader, int track, double timeoutSeconds,
                           const std::optional<devices::MsrDensities>& densities) {
  devices::MsrOpening opening = platform::OpenMsrDevice(reader.path, track ? track : reader.track, reader.coercivity);
  if (!opening.device) return Failed(opening.failure);
  devices::MsrDevice& device = *opening.device;
  if (densities) device.SetDensities(*densities);
  devices::MsrOutcome outcome;
  if (auto why = AwaitDeviceCard(
          device, [&] { return device.StartRawRead(); }, timeoutSeconds, outcome)) {
    return Failed(*why);
  }
  CardSwipe swipe;
  for (int n = 1; n <= devices::kMsrTrackCount; ++n) {
    if (track != 0 && n != track) continue;
    const devices::MsrCells& cells = outcome.Track(n);
    swipe.tracks.push_back({n, cells.empty() ? cells : devices::WithLeadingZeros(cells, n)});
  }
  if (outcome.readError) swipe.note = "das Gerät meldet einen Lesefehler; gezeigt wird, was kam";
  return swipe;
}

// A recording or a live input: the slot's card source that listens to it.
template <typename Opening>
CardSwipe FromSource(Opening opening, double timeoutSeconds) {
  if (!opening.source) return Failed(opening.failure);
  slot::CardSource& source = *opening.source;
  const std::string refusal = source.StartListening();
  if (!refusal.empty()) return Failed(kit::Cp437ToUtf8(refusal));
  std::optional<slot::SourcedSwipe> heard;
  const WaitEnd end = WaitForSwipe(timeoutSeconds, [&] {
    heard = source.Listen();
    return heard.has_value();
  });
  if (end != WaitEnd::kCame) return Failed(WaitEndText(end, timeoutSeconds));
  return {{{0, std::move(heard->cells)}}, std::nullopt, std::nullopt};
}

}  // namespace

CardSwipe SwipeCard(const ReaderChoice& reader, int track, double timeoutSeconds,
                    const std::optional<devices::MsrDensities>& densities) {
  switch (reader.kind) {
    case ReaderKind::Msr:
      return FromReaderWriter(reader, track, timeoutSeconds, densities);
    case ReaderKind::Alsa:
      return FromSource(LiveSwipeSource::Open(reader.path), timeoutSeconds);
    case ReaderKind::Wav:
      return FromSource(OpenRecordedSwipe(reader.path, reader.channel, reader.swipe), timeoutSeconds);
    case ReaderKind::Sim:
      return {{{0, slot::DemoCardCells()}}, std::nullopt, std::nullopt};
    case ReaderKind::Auto:
      break;
  }
  return Failed(
      "der Parallelport-Leser geht nur in der Vollbildanwendung; "
      "--reader sim, wav:DATEI, alsa:GERÄT oder msr:GERÄT angeben");
}

}  // namespace readers
