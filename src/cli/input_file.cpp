#include "cli/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <span>

#include "cli/swipe_wav.h"
#include "kit/cp437.h"
#include "kit/system_error_text.h"
#include "platform/wav_file.h"
#include "storage/bits_json.h"
#include "storage/file_io.h"
#include "storage/record_codec.h"

namespace cli {

namespace {

// Far more than any record file, text of bits or JSON document of tracks;
// recordings are read by the sound library, not through this limit.
constexpr size_t kMostInputBytes = 16 * 1024 * 1024;

// Record files hold cells as the bytes 0 and 1; a text of bits never does.
bool IsBinary(const std::string& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x09; });
}

// A JSON document of tracks opens with a brace; a text of bits never holds one.
bool IsJson(const std::string& bytes) {
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string::npos && bytes[first] == '{';
}

InputReading Failed(const std::string& path, const std::string& why) {
  InputReading reading;
  reading.error = path + ": " + why;
  return reading;
}

InputReading FromRecord(const std::string& path, const std::string& bytes) {
  model::CardRecord record;
  const auto data = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (std::optional<std::string> why = storage::DecodeRecord(data, record)) {
    return Failed(path, kit::Cp437ToUtf8(*why) + " (" + std::to_string(bytes.size()) + " Bytes gelesen)");
  }
  InputReading reading;
  reading.kind = InputKind::RecordFile;
  reading.tracks = {record};
  return reading;
}

InputReading FromCells(const std::string& path, const std::vector<storage::TrackCells>& tracks) {
  if (tracks.empty()) return Failed(path, "enthält keine Spur");
  InputReading reading;
  for (size_t i = 0; i < tracks.size(); ++i) {
    std::optional<model::CardRecord> record = RecordFromCells(tracks[i]);
    if (!record) {
      return Failed(path, "Spur " + std::to_string(i + 1) + " hat mehr als " + std::to_string(model::kCellCount) + " Zellen (" +
                               std::to_string(tracks[i].size()) + ")");
    }
    reading.tracks.push_back(*record);
  }
  return reading;
}

InputReading FromText(const std::string& path, const std::string& text) {
  storage::BitTextReading bits = IsJson(text) ? storage::ReadBitsJson(text) : storage::ReadBitText(text);
  if (bits.error) return Failed(path, *bits.error);
  return FromCells(path, bits.tracks);
}

InputReading FromSwipe(const std::string& path) {
  SwipeCells swipe = CellsFromSwipe(path);
  InputReading reading;
  if (swipe.error) {
    reading.error = swipe.error;  // names the file itself
  } else {
    reading = FromCells(path, swipe.tracks);
    if (!reading.error) reading.swipes = std::move(swipe.spans);
  }
  reading.kind = InputKind::Swipe;
  if (swipe.warning) reading.warnings.push_back(*swipe.warning);
  return reading;
}

// Reads at most kMostInputBytes + 1 bytes, so a source without end is
// noticed without being held. readSome(buffer, size) gives the count read,
// 0 at the end, or -errno.
template <typename ReadSome>
std::optional<std::string> ReadCapped(ReadSome readSome, std::string& bytes) {
  char chunk[65536];
  while (bytes.size() <= kMostInputBytes) {
    const long n = readSome(chunk, std::min(sizeof chunk, kMostInputBytes + 1 - bytes.size()));
    if (n < 0) return kit::GermanSystemError(static_cast<int>(-n));
    if (n == 0) return std::nullopt;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  return "mehr als " + std::to_string(kMostInputBytes / (1024 * 1024)) +
         " MiB, zu groß für einen Kartensatz, einen Bit-Text oder ein JSON-Dokument";
}

std::optional<std::string> ReadCapped(std::istream& in, std::string& bytes) {
  return ReadCapped(
      [&in](char* buffer, size_t size) -> long {
        in.read(buffer, static_cast<std::streamsize>(size));
        return in.bad() ? -EIO : static_cast<long>(in.gcount());
      },
      bytes);
}

std::optional<std::string> ReadCapped(int fd, std::string& bytes) {
  return ReadCapped(
      [fd](char* buffer, size_t size) -> long {
        for (;;) {
          const ssize_t n = ::read(fd, buffer, size);
          if (n >= 0 || errno != EINTR) return n < 0 ? -errno : n;
        }
      },
      bytes);
}

}  // namespace

bool HasExtension(const std::string& path, std::string_view extension) {
  if (path.size() < extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), path.end() - static_cast<long>(extension.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::optional<model::CardRecord> RecordFromCells(const storage::TrackCells& cells) {
  if (cells.size() > model::kCellCount) return std::nullopt;
  model::CardRecord record;
  std::copy(cells.begin(), cells.end(), record.bits.begin());
  record.bitCount = static_cast<int16_t>(cells.size());
  return record;
}

storage::TrackCells CellsOf(const model::CardRecord& record) {
  const int count = std::clamp<int>(record.bitCount, 0, model::kCellCount);
  return {record.bits.begin(), record.bits.begin() + count};
}

InputReading ReadInput(const std::string& path, std::istream& standardInput) {
  std::string bytes;
  if (path == "-") {
    if (auto why = ReadCapped(standardInput, bytes)) return Failed(path, *why);
    return FromText(path, bytes);
  }
  int fd = -1;
  const storage::FileResult opened = storage::OpenRegularFile(path, O_RDONLY, fd);
  if (!opened.ok) return Failed(path, opened.reason);
  // A regular file opened without waiting reads as any other; only the opening needed it.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const bool recording = platform::IsSoundRecording(fd);
  const std::optional<std::string> failure = recording ? std::nullopt : ReadCapped(fd, bytes);
  ::close(fd);
  if (recording) return FromSwipe(path);
  if (failure) return Failed(path, *failure);
  // A recording's header with a body the sound library refuses: it says why.
  if (platform::HasSoundFileSignature(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))) {
    return FromSwipe(path);
  }
  if (IsBinary(bytes) || HasExtension(path, ".dat")) return FromRecord(path, bytes);
  if (HasExtension(path, ".wav")) return Failed(path, "keine Tonaufnahme in einem bekannten Format");
  return FromText(path, bytes);
}

}  // namespace cli
