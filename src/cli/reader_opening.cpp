/*
 * Turns a parsed ReaderChoice into an open port. Except for auto, each kind ends in a simulated
 * card slot, and the kinds differ only in the source that feeds it.
 */
#include "cli/reader_opening.h"

#include "platform/live_swipe_source.h"
#include "platform/msr_card_source.h"
#include "platform/port_router.h"
#include "platform/recorded_swipe_source.h"
#include "platform/simulated_card_slot.h"

namespace cli {

std::unique_ptr<port::ParallelPort> OpenReader(const ReaderChoice& choice, std::string& failure) {
  // The program's slot keeps to the wall clock while it is idle; tests drive it at full speed.
  auto slot = [](std::unique_ptr<platform::CardSource> source) {
    auto opened = std::make_unique<platform::SimulatedCardSlot>(1, std::move(source));
    opened->KeepToWallClock();
    return opened;
  };
  // Shared by the kinds whose opening can fail: a missing source hands its reason to failure and
  // gives null, and failure is left untouched on success.
  auto slotWith = [&](auto opening) -> std::unique_ptr<port::ParallelPort> {
    if (!opening.source) {
      failure = std::move(opening.failure);
      return nullptr;
    }
    return slot(std::move(opening.source));
  };
  switch (choice.kind) {
    case ReaderKind::Auto: {
      auto router = std::make_unique<platform::PortRouter>();
      router->slot().KeepToWallClock();
      return router;
    }
    case ReaderKind::Sim:
      // No source is needed here, so there is nothing that could fail to open.
      return slot(nullptr);
    case ReaderKind::Wav:
      return slotWith(platform::RecordedSwipeSource::Open(choice.path, choice.channel));
    case ReaderKind::Alsa:
      return slotWith(platform::LiveSwipeSource::Open(choice.path));
    case ReaderKind::Msr:
      return slotWith(platform::MsrCardSource::Open(choice.path, choice.track, choice.coercivity));
  }
  // Reached only by a value outside the listed kinds; failure is not set then.
  return nullptr;
}

}  // namespace cli
