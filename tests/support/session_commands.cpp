/*
 * Starts commands through the key table, so a test runs the same function as the key does.
 */
#include "support/session_commands.h"

#include "tui/app/bindings.h"
#include "tui/commands/write_card.h"

namespace testing_support {
namespace {

commands::ClosingKey Run(uint8_t code, model::Session& session, const commands::Io& io) {
  return app::BindingFor(code).command(session, io, code);
}

}  // namespace

commands::ClosingKey ReadCard(model::Session& session, const commands::Io& io) { return Run('r', session, io); }

commands::ClosingKey WriteCard(model::Session& session, const commands::Io& io, std::optional<int16_t> bpi) {
  if (!bpi) return Run('w', session, io);
  // The table's command takes only session, io and key code, so a given bpi has to go to the write
  // command directly.
  return commands::WriteCard(io, session.ports, session.settings, *bpi, session.current());
}

commands::ClosingKey CaptureIntervals(model::Session& session, const commands::Io& io) { return Run('t', session, io); }

}  // namespace testing_support
