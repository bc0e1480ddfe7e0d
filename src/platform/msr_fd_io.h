#pragma once
// Reading and writing a non-blocking device descriptor with time-outs.

#include <cstdint>
#include <span>

namespace platform {

// Writes every byte, waiting while the device cannot take more; false on an error.
bool WriteAllToDevice(int fd, std::span<const uint8_t> bytes);

enum class DeviceWait { kReadable, kTimedOut, kFailed };
// Waits at most timeoutMs (0: does not wait) until the descriptor has input.
DeviceWait WaitForInput(int fd, int timeoutMs);

}  // namespace platform
