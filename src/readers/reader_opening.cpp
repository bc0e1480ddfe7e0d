#include "readers/reader_opening.h"

#include "readers/live_swipe_source.h"
#include "readers/msr_card_source.h"
#include "readers/port_router.h"
#include "readers/recorded_swipe_file.h"
#include "slot/simulated_card_slot.h"

namespace readers {

Reader OpenReader(const ReaderChoice& choice, std::string& failure) {
  // The program's slot keeps to the wall clock while it is idle; tests drive it at full speed.
  auto openSlot = [](std::unique_ptr<slot::CardSource> source) {
    auto opened = std::make_unique<slot::SimulatedCardSlot>(1, std::move(source));
    opened->KeepToWallClock();
    slot::CardHandover* handover = opened.get();
    return Reader{std::move(opened), handover};
  };
  auto slotWith = [&](auto opening) -> Reader {
    if (!opening.source) {
      failure = std::move(opening.failure);
      return {};
    }
    return openSlot(std::move(opening.source));
  };
  switch (choice.kind) {
    case ReaderKind::Auto: {
      // Its slot keeps its own card: nothing to hand over.
      auto router = std::make_unique<PortRouter>();
      router->slot().KeepToWallClock();
      return {std::move(router)};
    }
    case ReaderKind::Sim:
      return openSlot(nullptr);
    case ReaderKind::Wav:
      return slotWith(OpenRecordedSwipe(choice.path, choice.channel, choice.swipe));
    case ReaderKind::Alsa:
      return slotWith(LiveSwipeSource::Open(choice.path));
    case ReaderKind::Msr:
      return slotWith(MsrCardSource::Open(choice.path, choice.track, choice.coercivity));
  }
  return {};
}

}  // namespace readers
