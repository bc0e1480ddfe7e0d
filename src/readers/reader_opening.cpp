#include "readers/reader_opening.h"

#include "readers/port_router.h"
#include "slot/simulated_card_slot.h"

namespace readers {

Reader OpenReader(const ReaderChoice& choice, std::string& failure) {
  // The program's slot keeps to the wall clock while it is idle; tests drive it at full speed.
  auto openSlot = [](std::unique_ptr<slot::CardSource> source) {
    auto opened = std::make_unique<slot::SimulatedCardSlot>(1, std::move(source));
    opened->KeepToWallClock();
    slot::SimulatedCardSlot* slot = opened.get();
    return Reader{std::move(opened), slot, slot};
  };
  const ReaderRow& row = RowOf(choice.kind);
  if (!row.inAnalyzer) {
    failure = std::string(row.name) + " geht nur mit magstripe read (die Vollbildanwendung liest die Tasten selbst); "
              "einen Tastatur-Leser nimmt sie als --reader kbd:/dev/input/eventN";
    return {};
  }
  if (choice.kind == ReaderKind::Auto) {
    // Its slot keeps its own card: nothing to hand over.
    auto router = std::make_unique<PortRouter>();
    router->slot().KeepToWallClock();
    port::PortClock* clock = router.get();
    return {std::move(router), clock};
  }
  if (!row.open) return openSlot(nullptr);  // the slot's own card
  SourceOpening opening = row.open(choice);
  if (!opening.source) {
    failure = std::move(opening.failure);
    return {};
  }
  return openSlot(std::move(opening.source));
}

}  // namespace readers
