#pragma once
// What a hardware command tells, and asks of, a card slot whose cards come
// from another reader (a recording, a live input, a reader-writer): a read
// waits there for a card, a written card is passed on to it. A parallel port
// has no such lines; a real port, or a slot that keeps its own card, hands
// nothing over.

#include <string_view>

namespace slot {

class CardHandover {
 public:
  virtual ~CardHandover() = default;

  // What the next claim of the port is for.
  enum class Use { kRead, kWrite };
  virtual void Announce(Use use) = 0;
  // Looked at with the keyboard while a command waits: the reader behind the
  // slot is listened to here, briefly. Returns a note for the prompt line on
  // how things stand (a live input's level, a device's state; CP437), empty
  // when there is none.
  virtual std::string_view Tend() = 0;
  // After a write: whether the written card has gone where it goes. A
  // reader-writer writes it only when a card is swiped through it; Tend keeps
  // watching it meanwhile.
  virtual bool WriteDone() = 0;
};

// The hand-over of a port with nothing behind it.
inline CardHandover& NoHandover() {
  class None final : public CardHandover {
   public:
    void Announce(Use) override {}
    std::string_view Tend() override { return {}; }
    bool WriteDone() override { return true; }
  };
  static None none;
  return none;
}

}  // namespace slot
