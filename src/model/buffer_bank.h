#pragma once
// The ten record buffers the user switches between with 0...9.

#include <array>

#include "model/card_record.h"

namespace model {

inline constexpr int kBufferCount = 10;

using BufferBank = std::array<CardRecord, kBufferCount>;

// Every buffer: 250 zero cells, 5 bits per character, window (0, 0), no comment.
void InitBufferBank(BufferBank& bank);

}  // namespace model
