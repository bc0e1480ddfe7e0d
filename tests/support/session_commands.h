#pragma once
// Commands started on a session as their keys start them, without the
// dispatcher's clearing and redraw around them.

#include <cstdint>
#include <optional>

#include "tui/commands/closing_key.h"
#include "tui/commands/io.h"
#include "model/session.h"

namespace testing_support {

commands::ClosingKey ReadCard(model::Session& session, const commands::Io& io);
// At the density figure of the record's bitCount, or at bpi when given.
commands::ClosingKey WriteCard(model::Session& session, const commands::Io& io, std::optional<int16_t> bpi = {});
commands::ClosingKey CaptureIntervals(model::Session& session, const commands::Io& io);

}  // namespace testing_support
