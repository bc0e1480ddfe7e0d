/*
 * Moves a simulated clock forward with each status read and data write, and logs both for the
 * test.
 */
#include "support/scripted_port.h"

#include <algorithm>

namespace testing_support {

uint8_t ScriptedPort::ReadStatus(uint16_t address) {
  if (statusAddresses.size() < 4) statusAddresses.push_back(address);
  if (timedDepth > 0) ++readsInTimedSection;
  now += nsPerRead;
  return status_(reads++);
}

void ScriptedPort::WriteData(uint16_t address, uint8_t value) {
  writes.push_back({address, value, now});
  now += nsPerRead;
}

std::string ScriptedPort::Claim(uint16_t, uint16_t) {
  ++claims;
  return refusal;
}

void ScriptedPort::WaitUntil(Nanos deadline) {
  now = std::max<int64_t>(now, deadline.count());
  // The size is the index of the write still to come, so lateWrite 0 delays the first.
  if (static_cast<int>(writes.size()) == lateWrite) now += lateByNs;
}

}  // namespace testing_support
