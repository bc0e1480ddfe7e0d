#include "formats/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <span>

#include "formats/json_input.h"
#include "formats/mag_file.h"
#include "formats/swipe_wav.h"
#include "formats/typed_text.h"
#include "tui/kit/cp437.h"
#include "tui/kit/system_error_text.h"
#include "platform/wav_file.h"
#include "flux/recovered_swipe.h"
#include "storage/file_io.h"
#include "storage/record_codec.h"

namespace formats {

namespace {

// Far more than any record file, text of bits or JSON document of tracks;
// recordings are read by the sound library, not through this limit.
constexpr size_t kMostInputBytes = 16 * 1024 * 1024;

// Record files hold cells as the bytes 0 and 1; a text of bits never does.
bool IsBinary(const std::string& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x09; });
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
  reading.tracks.push_back(StoredTrack(record));
  return reading;
}

// Every track within what the analyzer's record holds, or the German reason.
std::optional<std::string> TooManyCells(const std::string& path, const std::vector<size_t>& cellCounts) {
  if (cellCounts.empty()) return path + ": enthält keine Spur";
  for (size_t i = 0; i < cellCounts.size(); ++i) {
    if (cellCounts[i] <= static_cast<size_t>(model::kCellCount)) continue;
    return path + ": Spur " + std::to_string(i + 1) + " hat mehr als " + std::to_string(model::kCellCount) + " Zellen (" +
           std::to_string(cellCounts[i]) + ")";
  }
  return std::nullopt;
}

InputReading FromCells(const std::string& path, const std::vector<storage::TrackCells>& tracks) {
  std::vector<size_t> counts;
  for (const storage::TrackCells& cells : tracks) counts.push_back(cells.size());
  InputReading reading;
  reading.error = TooManyCells(path, counts);
  if (reading.error) return reading;
  for (const storage::TrackCells& cells : tracks) reading.tracks.push_back(CellsTrack(cells));
  return reading;
}

// Whether the first thing besides blanks and comments is a bit: a text that
// starts otherwise was never meant as a text of bits.
bool StartsWithBits(std::string_view text) {
  bool inComment = false;
  for (char c : text) {
    if (c == '\n') {
      inComment = false;
    } else if (c == '#') {
      inComment = true;
    } else if (!inComment && c != ' ' && c != '\t' && c != '\r') {
      return c == '0' || c == '1';
    }
  }
  return true;
}

InputReading FromText(const std::string& path, const std::string& text) {
  if (IsJsonDocument(text)) return TracksFromJson(path, text);
  if (IsMagFile(text)) return TracksFromMag(path, text);
  if (IsTypedText(text)) return TracksFromTypedText(path, text);
  storage::BitTextReading bits = storage::ReadBitText(text);
  if (bits.error && !StartsWithBits(text)) {
    return Failed(path, "keine Eingabe, die magstripe liest (Kartensatz, Tonaufnahme, Bit-Text aus 0 und 1, JSON von "
                        "decode oder convert); als Bit-Text gelesen: " + *bits.error);
  }
  if (bits.error) return Failed(path, *bits.error);
  return FromCells(path, bits.tracks);
}

// cut: the note that a recording was cut short.
InputReading FromSwipe(const std::string& path, SwipeCells swipe, const std::optional<std::string>& cut) {
  InputReading reading;
  if (swipe.error) {
    reading.error = swipe.error;  // names the file itself
    reading.recordingWithoutCard = swipe.noCard;
  } else {
    std::vector<size_t> counts;
    for (const flux::RecoveredSwipe& found : swipe.swipes) counts.push_back(found.cells.size());
    reading.error = TooManyCells(path, counts);
    for (size_t i = 0; i < swipe.swipes.size() && !reading.error; ++i) {
      if (!swipe.swipes[i].cut) continue;
      reading.warnings.push_back(path + ": Durchzug " + std::to_string(i + 1) + ": " + CutSwipeText());
    }
    if (!reading.error) {
      for (flux::RecoveredSwipe& found : swipe.swipes) reading.tracks.emplace_back().cells = std::move(found);
      reading.swipeChannel = swipe.channel;
    }
  }
  reading.kind = InputKind::Swipe;
  if (swipe.warning) reading.warnings.push_back(*swipe.warning);
  if (cut) reading.warnings.push_back(path + ": " + *cut);
  return reading;
}

// A recording's first bytes, where its header is, and its size.
struct RecordingHead {
  std::string bytes;
  uint64_t size = 0;
};

std::optional<RecordingHead> HeadOf(int fd) {
  std::string head(kWavHeadBytes, '\0');
  const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
  struct stat st {};
  if (got <= 0 || ::fstat(fd, &st) != 0) return std::nullopt;
  head.resize(static_cast<size_t>(got));
  return RecordingHead{std::move(head), static_cast<uint64_t>(st.st_size)};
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

// A recording read from a temporary copy: one on standard input, which is
// no more held in memory than one named by its path, and one whose header
// was never finished, which gets the data size of what is there.
InputReading FromSpool(const std::string& path, std::FILE* spool, const std::string& head) {
  const bool written = std::fflush(spool) == 0 && !std::ferror(spool);
  const int err = errno;
  const uint64_t size = static_cast<uint64_t>(std::ftell(spool));
  const int fd = written ? ::dup(::fileno(spool)) : -1;
  std::fclose(spool);
  if (fd < 0) return Failed(path, "Aufnahme nicht zwischengespeichert: " + kit::GermanSystemError(written ? errno : err));
  std::optional<std::string> note = WavCut(head, size);
  if (const std::optional<uint64_t> at = UnfinishedDataSize(head, size)) {
    const uint64_t length = std::min<uint64_t>(size - *at - 4, 0xFFFFFFFE);
    const uint8_t bytes[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                              static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    if (::pwrite(fd, bytes, sizeof bytes, static_cast<off_t>(*at)) == sizeof bytes) {
      note = "WAV-Kopf nicht abgeschlossen (Datengröße 0); dekodiert wurde, was vorhanden ist";
    }
  }
  ::lseek(fd, 0, SEEK_SET);
  return FromSwipe(path, CellsFromSwipeFd(fd, path), note);
}

// Bytes from a source into a temporary file: null, with errno, when there is none.
template <typename ReadSome>
std::FILE* Spooled(const std::string& head, ReadSome readSome) {
  std::FILE* spool = std::tmpfile();
  if (!spool) return nullptr;
  std::fwrite(head.data(), 1, head.size(), spool);
  char chunk[65536];
  for (long n = readSome(chunk, sizeof chunk); n > 0; n = readSome(chunk, sizeof chunk)) {
    std::fwrite(chunk, 1, static_cast<size_t>(n), spool);
  }
  return spool;
}

InputReading SpooledSwipe(const std::string& path, const std::string& head, std::istream& rest) {
  std::FILE* spool = Spooled(head, [&rest](char* buffer, size_t size) -> long {
    rest.read(buffer, static_cast<std::streamsize>(size));
    return static_cast<long>(rest.gcount());
  });
  if (!spool) return Failed(path, "keine temporäre Datei für die Aufnahme: " + kit::GermanSystemError(errno));
  return FromSpool(path, spool, head);
}

// A recording named by its path whose header was never finished.
InputReading UnfinishedSwipe(const std::string& path, int fd, const std::string& head) {
  ::lseek(fd, 0, SEEK_SET);
  std::FILE* spool = Spooled("", [fd](char* buffer, size_t size) -> long { return ::read(fd, buffer, size); });
  if (!spool) return Failed(path, "keine temporäre Datei für die Aufnahme: " + kit::GermanSystemError(errno));
  return FromSpool(path, spool, head);
}

}  // namespace

bool HasExtension(const std::string& path, std::string_view extension) {
  if (path.size() < extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), path.end() - static_cast<long>(extension.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

InputReading ReadInput(const std::string& path, std::istream& standardInput) {
  std::string bytes;
  if (path == "-") {
    const std::optional<std::string> tooMuch = ReadCapped(standardInput, bytes);
    // Told apart as a file by its path is: by the sound library, or by a header that it then refuses.
    const std::span start(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (platform::IsSoundRecording(start) || platform::HasSoundFileSignature(start)) {
      return SpooledSwipe(path, bytes, standardInput);
    }
    if (tooMuch) return Failed(path, *tooMuch);
    if (IsBinary(bytes)) return FromRecord(path, bytes);
    return FromText(path, bytes);
  }
  int fd = -1;
  const storage::FileResult opened = storage::OpenRegularFile(path, O_RDONLY, fd);
  if (!opened.ok) return Failed(path, opened.reason);
  // A regular file opened without waiting reads as any other; only the opening needed it.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const bool recording = platform::IsSoundRecording(fd);
  const std::optional<RecordingHead> head = recording ? HeadOf(fd) : std::nullopt;
  if (head && UnfinishedDataSize(head->bytes, head->size)) {
    InputReading unfinished = UnfinishedSwipe(path, fd, head->bytes);
    ::close(fd);
    return unfinished;
  }
  // A RIFF recording whose header promises more than the file holds gets a note that says so.
  const std::optional<std::string> cut = head ? WavCut(head->bytes, head->size) : std::nullopt;
  const std::optional<std::string> failure = recording ? std::nullopt : ReadCapped(fd, bytes);
  ::close(fd);
  if (recording) return FromSwipe(path, CellsFromSwipe(path), cut);
  if (failure) return Failed(path, *failure);
  // A recording's header with a body the sound library refuses: it says why.
  if (platform::HasSoundFileSignature(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))) {
    return FromSwipe(path, CellsFromSwipe(path), std::nullopt);
  }
  if (IsJsonDocument(bytes)) return TracksFromJson(path, bytes);
  if (IsBinary(bytes) || HasExtension(path, ".dat")) return FromRecord(path, bytes);
  if (HasExtension(path, ".wav")) return Failed(path, "keine Tonaufnahme in einem bekannten Format");
  return FromText(path, bytes);
}

}  // namespace formats
