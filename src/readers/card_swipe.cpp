#include "readers/card_swipe.h"

#include "decode/typed_swipe.h"
#include "devices/msr_device.h"
#include "platform/msr_link_open.h"
#include "readers/hid_swipe_reader.h"
#include "readers/keyboard_wedge_reader.h"
#include "readers/swipe_wait.h"
#include "readers/typed_line_reader.h"
#include "slot/card_source.h"
#include "slot/demo_card.h"
#include "storage/bit_text.h"
#include "tui/kit/cp437.h"

namespace readers {

namespace {

CardSwipe Failed(std::string why) { return {{}, std::nullopt, std::move(why)}; }

SwipedTrack Measured(int track, flux::RecoveredSwipe cells) {
  SwipedTrack measured;
  measured.track = track;
  measured.swipe = std::move(cells);
  return measured;
}

// The one track a head hears.
CardSwipe HeadTrack(flux::RecoveredSwipe cells) {
  CardSwipe swipe;
  swipe.tracks.push_back(Measured(0, std::move(cells)));
  return swipe;
}

// A swipe of characters: every track asked for, as cells built from them.
CardSwipe FromCharacters(CharacterReader* reader, const std::string& failure, int track, double timeoutSeconds,
                         bool watchKeys) {
  if (!reader) return Failed(failure);
  if (std::string refusal = reader->Start(); !refusal.empty()) return Failed(refusal);
  std::optional<CharacterSwipe> came;
  const WaitEnd end = WaitForSwipe(
      timeoutSeconds,
      [&] {
        came = reader->Poll(0);
        return came.has_value();
      },
      watchKeys);
  reader->Stop();
  if (end != WaitEnd::kCame) return Failed(WaitEndText(end, timeoutSeconds));
  if (came->fault) return Failed(*came->fault);
  CardSwipe swipe;
  for (const decode::TypedTrack& typed : came->swipe.tracks) {
    if (track != 0 && typed.track != track) continue;
    decode::RebuiltTrack rebuilt = decode::RebuildTrack(typed);
    swipe.tracks.push_back(
        {typed.track, flux::RecoveredSwipe::Untimed(storage::CellsOf(rebuilt.record)), true, std::move(rebuilt.readError)});
  }
  if (swipe.tracks.empty()) return Failed("Spur " + std::to_string(track) + " kam nicht mit dem Durchzug");
  return swipe;
}

}  // namespace

CardSwipe SwipeCard(const ReaderChoice& reader, int track, double timeoutSeconds,
                    const std::optional<devices::MsrDensities>& densities) {
  return RowOf(reader.kind).swipe(reader, {track, timeoutSeconds, densities});
}

CardSwipe SwipeFromParallelPort(const ReaderChoice&, const SwipeRequest&) {
  return Failed("der Parallelport-Leser geht nur in der Vollbildanwendung; "
                "--reader sim, wav:DATEI, alsa:GERÄT, msr:GERÄT, kbd:GERÄT, hid:GERÄT oder typed angeben");
}

CardSwipe SwipeFromDemoCard(const ReaderChoice&, const SwipeRequest&) {
  return HeadTrack(flux::RecoveredSwipe::Untimed(slot::DemoCardCells()));
}

CardSwipe SwipeFromReaderWriter(const ReaderChoice& reader, const SwipeRequest& request) {
  const int track = request.track;
  devices::MsrOpening opening = platform::OpenMsrDevice(reader.path, track ? track : reader.track, reader.coercivity);
  if (!opening.device) return Failed(opening.failure);
  devices::MsrDevice& device = *opening.device;
  if (request.densities) device.SetDensities(*request.densities);
  devices::MsrOutcome outcome;
  if (auto why = AwaitDeviceCard(
          device, [&] { return device.StartRawRead(); }, request.timeoutSeconds, outcome)) {
    return Failed(*why);
  }
  CardSwipe swipe;
  for (int n = 1; n <= devices::kMsrTrackCount; ++n) {
    if (track != 0 && n != track) continue;
    const devices::MsrCells& cells = outcome.Track(n);
    swipe.tracks.push_back(Measured(n, flux::RecoveredSwipe::Untimed(cells.empty() ? cells : devices::WithLeadingZeros(cells, n))));
  }
  if (outcome.readError) swipe.note = "das Gerät meldet einen Lesefehler; gezeigt wird, was kam";
  return swipe;
}

// A recording or a live input: the slot's card source that listens to it.
CardSwipe SwipeFromSource(const ReaderChoice& reader, const SwipeRequest& request) {
  const double timeoutSeconds = request.timeoutSeconds;
  SourceOpening opening = RowOf(reader.kind).open(reader);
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
  return HeadTrack(std::move(heard->swipe));
}

CardSwipe SwipeFromKeyboard(const ReaderChoice& reader, const SwipeRequest& request) {
  std::string failure;
  std::unique_ptr<KeyboardWedgeReader> opened = KeyboardWedgeReader::Open(reader.path, failure);
  // The reader stays owned here until FromCharacters has returned, since that function only
  // borrows the pointer.
  return FromCharacters(opened.get(), failure, request.track, request.timeoutSeconds, true);
}

CardSwipe SwipeFromHid(const ReaderChoice& reader, const SwipeRequest& request) {
  std::string failure;
  std::unique_ptr<HidSwipeReader> opened = HidSwipeReader::Open(reader.path, failure);
  return FromCharacters(opened.get(), failure, request.track, request.timeoutSeconds, true);
}

CardSwipe SwipeFromTyped(const ReaderChoice&, const SwipeRequest& request) {
  // The swipe comes on standard input: Esc cannot be watched for there, Ctrl-C ends the program.
  TypedLineReader reader;
  return FromCharacters(&reader, {}, request.track, request.timeoutSeconds, false);
}

}  // namespace readers
