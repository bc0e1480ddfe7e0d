#include "cli/encode_command.h"

#include "formats/output_file.h"
#include "decode/track_building.h"
#include "storage/record_codec.h"

namespace cli {

ExitStatus RunEncode(const EncodeOptions& options, Streams io) {
  const int zeros = options.leadingZeros.value_or(decode::DefaultLeadingZeros(options.track));
  const decode::TrackBuild build = decode::BuildTrack(options.text, options.track, zeros);
  std::optional<std::string> error = build.error;
  if (!error) error = formats::RefusedExisting(options.output, options.force);
  if (!error) {
    const storage::RecordBytes bytes = storage::EncodeRecord(build.record);
    error = formats::WriteOutput({options.output, options.force, true}, {bytes.begin(), bytes.end()});
  }
  if (error) {
    io.err << "magstripe: " << *error << "\n";
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace cli
