#include "cli/encode_command.h"

#include <filesystem>

#include "formats/input_file.h"
#include "formats/output_file.h"
#include "decode/track_building.h"
#include "storage/record_codec.h"

namespace cli {

ExitStatus RunEncode(const EncodeOptions& options, Streams io) {
  const int zeros = options.leadingZeros.value_or(decode::DefaultLeadingZeros(options.track));
  const decode::TrackBuild build = decode::BuildTrack(options.text, options.track, zeros);
  std::optional<std::string> error = build.error;
  // A name with another format's extension would hold a record file all the same.
  if (!error && std::filesystem::path(options.output).has_extension() && !formats::HasExtension(options.output, ".dat")) {
    error = options.output + ": encode schreibt einen Kartensatz (.DAT); andere Formate macht daraus magstripe convert";
  }
  if (!error) error = formats::RefusedExisting(options.output, options.force);
  if (!error) {
    const storage::RecordBytes bytes = storage::EncodeRecord(build.record);
    error = formats::WriteOutput(options.output, {bytes.begin(), bytes.end()});
  }
  if (error) {
    io.err << "magstripe: " << *error << "\n";
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace cli
