#pragma once
// The hardware settings: write timing, the port pair and a comment; and the
// three port pairs the program knows.

#include <array>
#include <cstdint>
#include <string>

namespace model {

struct PortPair {
  uint16_t dataPort;
  uint16_t statusPort;
  const char* name;  // as the port dialog lists it
};

inline constexpr std::array<PortPair, 3> portTable = {
    {{0x378, 0x379, "LPT 1"}, {0x278, 0x279, "LPT 2"}, {0x3BC, 0x3BD, "Hercules"}}};

// The port pair the hardware commands use; the port dialog changes it.
struct ActivePorts {
  uint16_t dataPort = portTable[0].dataPort;
  uint16_t statusPort = portTable[0].statusPort;
};

inline constexpr int kSettingsCommentMax = 80;

struct Settings {
  int16_t timingFactor = 20;
  int16_t timingCorrection = -10;
  int16_t loopOffset = -5;
  uint16_t dataPort = portTable[0].dataPort;
  uint16_t statusPort = portTable[0].statusPort;
  std::string settingsComment = "Default";  // CP437, at most kSettingsCommentMax characters
};

// The stored form: timingFactor, timingCorrection, loopOffset, dataPort,
// statusPort (16-bit little-endian), the comment's length byte and 80 comment
// bytes, zero behind the text.
inline constexpr int kSettingsSize = 91;
inline constexpr int kSettingsCommentOffset = 10;

}  // namespace model
