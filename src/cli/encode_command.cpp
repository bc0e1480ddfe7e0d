#include "cli/encode_command.h"

#include <filesystem>

#include "decode/track_building.h"
#include "storage/file_io.h"
#include "storage/record_codec.h"

namespace cli {

ExitStatus RunEncode(const EncodeOptions& options, Streams io) {
  const int zeros = options.leadingZeros.value_or(decode::DefaultLeadingZeros(options.track));
  const decode::TrackBuild build = decode::BuildTrack(options.text, options.track, zeros);
  if (build.error) {
    io.err << "magstripe: " << *build.error << "\n";
    return kExitUsage;
  }
  std::error_code ec;
  if (!options.force && std::filesystem::exists(options.output, ec)) {
    io.err << "magstripe: " << options.output << " gibt es schon (--force ersetzt die Datei)\n";
    return kExitUsage;
  }
  const storage::RecordBytes bytes = storage::EncodeRecord(build.record);
  const storage::FileResult written = storage::WriteFileAtomically(options.output, {bytes.begin(), bytes.end()});
  if (!written.ok) {
    io.err << "magstripe: " << options.output << ": " << written.reason << "\n";
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace cli
