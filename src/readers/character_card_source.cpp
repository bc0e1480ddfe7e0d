#include "readers/character_card_source.h"

#include "readers/msr_card_source.h"
#include "storage/bit_text.h"
#include "tui/kit/cp437.h"

namespace readers {

namespace {

// The typed track a source shows: the one asked for, else track 2, else the first.
const decode::TypedTrack* TrackToShow(const decode::TypedSwipe& swipe, int track) {
  const decode::TypedTrack* first = swipe.tracks.empty() ? nullptr : &swipe.tracks.front();
  for (const decode::TypedTrack& t : swipe.tracks) {
    if (t.track == (track ? track : 2)) return &t;
  }
  return track ? nullptr : first;
}

}  // namespace

std::string CharacterCardSource::Describe() const { return kit::Cp437FromUtf8(reader_->Describe()); }

std::string CharacterCardSource::StartListening() {
  note_.clear();
  return kit::Cp437FromUtf8(reader_->Start());
}

std::optional<slot::SourcedSwipe> CharacterCardSource::Listen() {
  std::optional<CharacterSwipe> swipe = reader_->Poll(10);
  if (!swipe) return std::nullopt;
  if (swipe->fault) {
    // The read goes on: the next swipe may do better.
    note_ = kit::Cp437FromUtf8(*swipe->fault);
    return std::nullopt;
  }
  reader_->Stop();
  const decode::TypedTrack* shown = TrackToShow(swipe->swipe, track_);
  if (!shown) {
    note_ = kit::Cp437FromUtf8("Spur " + std::to_string(track_) + " kam nicht");
    return slot::SourcedSwipe{};
  }
  const decode::RebuiltTrack rebuilt = decode::RebuildTrack(*shown);
  // The prompt line has room for a few words only.
  const std::string track = "Spur " + std::to_string(shown->track);
  note_ = kit::Cp437FromUtf8(shown->unread      ? track + " nicht gelesen"
                             : rebuilt.readError ? track + ": Zeichen passen nicht zur Spur"
                                                 : track + ", aus Zeichen gebaut");
  return slot::StripeSwipe(storage::CellsOf(rebuilt.record), MsrTrackBitsPerInch(shown->track));
}

bool CharacterCardSource::StartWrite(const std::vector<uint8_t>&, double) {
  note_ = kit::Cp437FromUtf8("Dieser Leser kann nicht schreiben: nichts geschrieben...");
  return false;
}

}  // namespace readers
