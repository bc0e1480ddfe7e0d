#include "formats/json_input.h"

#include <nlohmann/json.hpp>

#include "decode/card_fields.h"
#include "tui/kit/cp437.h"

namespace formats {

namespace {

// decode's documents nest four deep (document, tracks, track, record or
// fields); every level more costs a stack frame wherever a document is walked.
constexpr int kDeepestNesting = 16;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

InputReading Failed(const std::string& path, const std::string& why) {
  InputReading failed;
  failed.error = path + ": " + why;
  return failed;
}

constexpr const char* kMaskedText =
    "die Kartennummer ist maskiert, ohne ihre Ziffern lässt sich kein Kartensatz bauen; decode zeigt das Dokument, "
    "ein Dokument mit allen Ziffern schreibt decode --json --show-pan";

std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

// One document of the text: where it lies and the line it starts on.
struct DocumentSpan {
  std::string_view text;
  int line = 1;
};

struct DocumentSpans {
  std::vector<DocumentSpan> documents;
  std::optional<std::string> error;  // German, naming the line
};

// Splits the text into its documents by their brackets, before any is parsed,
// so neither deep nesting nor a flood of tracks is ever built. Tracks are the
// objects at the third level ({"tracks": [{...}]}).
DocumentSpans SplitDocuments(std::string_view text) {
  DocumentSpans spans;
  int depth = 0;
  int line = 1;
  size_t tracks = 0;
  bool inString = false;
  bool escaped = false;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (depth == 0 && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) continue;
    if (depth == 0) {
      start = i;
      spans.documents.push_back({text.substr(i), line});
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (c == '{' && depth == 2 && ++tracks > storage::kMostTracks) {
        spans.error = "Zeile " + std::to_string(line) + ": mehr als " + std::to_string(storage::kMostTracks) +
                      " Spuren, eine Datei hat höchstens " + std::to_string(storage::kMostTracks);
        return spans;
      }
      if (++depth > kDeepestNesting) {
        spans.error = "Zeile " + std::to_string(line) + ": mehr als " + std::to_string(kDeepestNesting) +
                      " Ebenen verschachtelt, kein Dokument von magstripe decode oder convert";
        return spans;
      }
    } else if (c == '}' || c == ']') {
      --depth;
    }
    // A document ends where its brackets close; a stray character is one of its own, and unreadable.
    if (depth <= 0) {
      spans.documents.back().text = text.substr(start, i + 1 - start);
      depth = 0;
    }
  }
  return spans;
}

// '0' and '1' to cells; nothing when another character (a masked '*') is among them.
std::optional<storage::TrackCells> Cells(const std::string& bits) {
  storage::TrackCells cells;
  for (char c : bits) {
    if (c != '0' && c != '1') return std::nullopt;
    cells.push_back(c == '1');
  }
  return cells;
}

// The record a record file held: its cells below and beyond bitCount, window, coding, comment.
std::optional<model::CardRecord> StoredRecord(const storage::TrackCells& cells, const nlohmann::json& r) {
  std::optional<storage::TrackCells> beyond = Cells(r.value("bits_beyond_count", std::string()));
  if (!beyond || cells.size() + beyond->size() > model::kCellCount) return std::nullopt;
  model::CardRecord record;
  std::copy(cells.begin(), cells.end(), record.bits.begin());
  std::copy(beyond->begin(), beyond->end(), record.bits.begin() + static_cast<long>(cells.size()));
  record.bitCount = r.at("bit_count").get<int16_t>();
  record.decodeStart = r.at("decode_start").get<int16_t>();
  record.decodeEnd = r.at("decode_end").get<int16_t>();
  record.bitsPerChar = r.at("bits_per_char").get<int16_t>();
  record.comment = kit::Cp437FromUtf8(r.at("comment").get<std::string>());
  if (record.bitCount != static_cast<int16_t>(cells.size()) || record.bitsPerChar < 4 || record.bitsPerChar > 9 ||
      record.comment.size() > model::kCommentMax) {
    return std::nullopt;
  }
  return record;
}

// The track the document names, else the one its card's layout is on; 0 when neither says.
int TrackNumber(const nlohmann::json& track) {
  if (track.contains("track")) return track.at("track").get<int>();
  const std::string kind = track.contains("fields") ? track.at("fields").value("kind", std::string()) : "";
  for (const decode::CardLayout& layout : decode::CardLayouts()) {
    if (kind == layout.kind) return layout.track;
  }
  return 0;
}

// The tracks of one document, added to reading; the German reason when it has none to give.
// A document of another shape throws the library's exception.
std::optional<std::string> AddTracks(const nlohmann::json& doc, const std::string& where, InputReading& reading) {
  if (doc.contains("error")) {
    const nlohmann::json& error = doc.at("error");
    return where + "das Dokument meldet nur einen Fehler" + (error.is_string() ? ": " + error.get<std::string>() : "");
  }
  if (!doc.contains("tracks") || !doc.at("tracks").is_array() || doc.at("tracks").empty()) {
    return where + "enthält keine Spur";
  }
  const nlohmann::json& tracks = doc.at("tracks");
  for (size_t i = 0; i < tracks.size(); ++i) {
    // Which entry of the list, not which track of the card: a track-2 card's only track is the first.
    const std::string name = where + "Eintrag " + std::to_string(i + 1) + " in \"tracks\"";
    const nlohmann::json& track = tracks.at(i);
    const bool stored = track.contains("record");
    const std::string bits = track.at("bits").get<std::string>();
    const std::string beyond = stored ? track.at("record").value("bits_beyond_count", "") : "";
    DocumentTrack document{doc.value("file", std::string()), name, TrackNumber(track), std::nullopt};
    if (document.track < 0 || document.track > 3) return name + ": \"track\" ist nicht 1, 2 oder 3";
    if (bits.find('*') != std::string::npos || beyond.find('*') != std::string::npos) {
      // Shown as it stands; no record is made up for it.
      document.masked = track.dump();
      reading.tracks.emplace_back().document = std::move(document);
      if (!reading.maskedDocument) reading.error = name + ": " + kMaskedText;
      reading.maskedDocument = true;
      continue;
    }
    const std::optional<storage::TrackCells> cells = Cells(bits);
    if (!cells) return name + ": \"bits\" enthält andere Zeichen als 0 und 1";
    std::optional<model::CardRecord> record = stored ? StoredRecord(*cells, track.at("record")) : storage::RecordFromCells(*cells);
    if (!record) return name + ": kein gültiger Kartensatz";
    if (!stored) reading.kind = InputKind::BitText;
    reading.tracks.push_back(stored ? StoredTrack(*record) : CellsTrack(*cells));
    reading.tracks.back().document = std::move(document);
    // A piece of a swipe stays one, however cleanly its cells decode.
    reading.tracks.back().cells.cut = track.value("status", std::string()) == "cut_swipe";
  }
  return std::nullopt;
}

}  // namespace

bool IsJsonDocument(std::string_view bytes) {
  const std::string_view text = WithoutByteOrderMark(bytes);
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

InputReading TracksFromJson(const std::string& path, std::string_view text) {
  const DocumentSpans spans = SplitDocuments(WithoutByteOrderMark(text));
  if (spans.error) return Failed(path, *spans.error);
  if (spans.documents.empty()) return Failed(path, "kein lesbares JSON-Dokument");
  InputReading reading;
  reading.kind = InputKind::RecordFile;
  for (const DocumentSpan& span : spans.documents) {
    // A file of one document names no line, as before there could be several.
    const std::string where = spans.documents.size() > 1 ? "Zeile " + std::to_string(span.line) + ": " : "";
    const nlohmann::json doc = nlohmann::json::parse(span.text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Failed(path, where + "kein lesbares JSON-Dokument");
    try {
      if (std::optional<std::string> why = AddTracks(doc, where, reading)) return Failed(path, *why);
    } catch (const nlohmann::json::exception&) {
      return Failed(path, where + "kein Dokument von magstripe decode oder convert (\"bits\" oder \"record\" fehlt)");
    }
  }
  // Named after every document was read whole: a later one may be no document at all.
  if (reading.error) reading.error = path + ": " + *reading.error;
  return reading;
}

}  // namespace formats
