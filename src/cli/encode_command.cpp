#include "cli/encode_command.h"

#include <filesystem>

#include "formats/input_file.h"
#include "formats/output_file.h"
#include "cli/track_text.h"
#include "decode/track_building.h"
#include "devices/msr_device.h"
#include "formats/output_file.h"
#include "storage/record_codec.h"

namespace cli {

ExitStatus RunEncode(const EncodeOptions& options, Streams io) {
  const int zeros = options.leadingZeros.value_or(decode::DefaultLeadingZeros(options.track));
  // A track no reader could read is never built: missing sentinels are
  // added, a text longer than an ISO card's track is refused.
  const TextTrack build = BuildTextTrack(options.text, options.track, 0, zeros,
                                         devices::kMsrIsoDensities[options.track - 1]);
  std::optional<std::string> error = build.error;
  // A name with another format's extension would hold a record file all the same.
  if (!error && std::filesystem::path(options.output).has_extension() && !formats::HasExtension(options.output, ".dat")) {
    error = options.output + ": encode schreibt einen Kartensatz (.DAT); andere Formate macht daraus magstripe convert";
  }
  if (!error) error = formats::RefusedExisting(options.output, options.force);
  if (!error) {
    const storage::RecordBytes bytes = storage::EncodeRecord(build.record);
    error = formats::WriteOutput({options.output, options.force, true}, {bytes.begin(), bytes.end()});
  }
  if (error) {
    io.err << "magstripe: " << *error << "\n";
    return kExitUsage;
  }
  if (build.added) io.err << "magstripe: " << *build.added << "\n";
  return kExitOk;
}

}  // namespace cli
