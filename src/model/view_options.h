#pragma once
// The run-wide switches of how cells are read as characters (F6, F7, F8) and
// whether a read echoes its bits.

namespace model {

struct ViewOptions {
  bool forwardDirection = true;
  bool positiveLogic = true;
  bool lsbFirst = true;
  bool echoBits = true;
};

}  // namespace model
