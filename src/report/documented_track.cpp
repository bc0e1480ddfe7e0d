#include "report/documented_track.h"

#include <nlohmann/json.hpp>

#include "decode/card_fields.h"
#include "decode/format.h"
#include "flux/recovered_swipe.h"
#include "tui/kit/cp437.h"

namespace report {

namespace {

template <typename Enum>
std::optional<Enum> Named(const std::string& name, const char* (*nameOf)(Enum), std::initializer_list<Enum> all) {
  for (Enum value : all) {
    if (name == nameOf(value)) return value;
  }
  return std::nullopt;
}

std::optional<decode::TrackStatus> StatusNamed(const std::string& name) {
  using decode::TrackStatus;
  return Named(name, decode::TrackStatusName,
               {TrackStatus::Ok, TrackStatus::LrcError, TrackStatus::ParityError, TrackStatus::NoEndSentinel,
                TrackStatus::NoStartSentinel, TrackStatus::NoData});
}

std::optional<decode::RepairKind> RepairNamed(const std::string& name) {
  using decode::RepairKind;
  return Named(name, decode::RepairKindName,
               {RepairKind::Deleted, RepairKind::InsertedZero, RepairKind::InsertedOne, RepairKind::OneToTwoZeros,
                RepairKind::TwoZerosToOne});
}

const decode::CardLayout* LayoutOfKind(const std::string& kind) {
  for (const decode::CardLayout& layout : decode::CardLayouts()) {
    if (kind == layout.kind) return &layout;
  }
  return nullptr;
}

// The layout's fields the document gives, each found in the text after the one before.
std::optional<decode::CardFields> FieldsOf(const nlohmann::json& j, const std::string& text) {
  decode::CardFields fields;
  const std::string kind = j.at("kind").get<std::string>();
  fields.layout = LayoutOfKind(kind);
  if (!fields.layout) return kind == "unknown" ? std::optional(fields) : std::nullopt;
  size_t from = 0;
  for (const decode::FieldMeaning& meaning : fields.layout->fields) {
    if (!j.contains(meaning.key)) continue;
    const std::string value = kit::Cp437FromUtf8(j.at(meaning.key).get<std::string>());
    const size_t at = text.find(value, from);
    if (at == std::string::npos) return std::nullopt;
    fields.fields.push_back({&meaning, value, at});
    if (meaning.role == decode::FieldRole::CardNumber) fields.cardNumbers.push_back({at, value.size()});
    from = at + value.size();
  }
  return fields;
}

// A piece's document gives "cut_swipe" in place of the reading's own status;
// its other keys tell it again.
decode::TrackStatus StatusOfPiece(const decode::TrackReading& r) {
  if (r.text.empty()) return decode::TrackStatus::NoStartSentinel;
  if (!r.parityErrors.empty()) return decode::TrackStatus::ParityError;
  if (r.lrcOk) return decode::TrackStatus::Ok;
  const model::DecodeFormat format = decode::FormatFor(r.bitsPerChar, {});
  const auto end = static_cast<char>(format.asciiMode ? format.endSentinel : format.charOffset + format.endSentinel);
  return r.text.back() == end ? decode::TrackStatus::LrcError : decode::TrackStatus::NoEndSentinel;
}

// The track as decode wrote it; nothing when it is of another shape.
std::optional<TrackResult> Documented(const nlohmann::json& j, int trackNumber) {
  TrackResult t;
  decode::TrackReading& r = t.reading;
  r.text = kit::Cp437FromUtf8(j.at("text").get<std::string>());
  r.bitsPerChar = j.at("bits_per_char").get<int16_t>();
  const std::string direction = j.at("direction").get<std::string>();
  if (r.bitsPerChar < 4 || r.bitsPerChar > 9 || (direction != "forward" && direction != "reverse")) return std::nullopt;
  r.direction = direction == "forward" ? decode::Direction::Forward : decode::Direction::Reverse;
  r.parityErrors = j.at("parity_errors").get<std::vector<int>>();
  r.lrcOk = j.at("lrc_ok").get<bool>();
  const std::string status = j.at("status").get<std::string>();
  if (status == "read_error") {
    t.readError = j.at("read_error").get<std::string>();
  } else if (status == "cut_swipe") {
    r.status = StatusOfPiece(r);
  } else if (const std::optional<decode::TrackStatus> named = StatusNamed(status)) {
    r.status = *named;
  } else {
    return std::nullopt;
  }
  for (const nlohmann::json& repair : j.at("repairs")) {
    const std::optional<decode::RepairKind> kind = RepairNamed(repair.at("kind").get<std::string>());
    if (!kind) return std::nullopt;
    t.repairs.push_back({repair.at("cell").get<int>(), *kind});
  }
  t.cellsChanged = j.at("cells_changed").get<int>();
  std::optional<decode::CardFields> fields = FieldsOf(j.at("fields"), r.text);
  if (!fields) return std::nullopt;
  t.fields = std::move(*fields);
  DocumentedTrack documented{j.at("bits").get<std::string>(), j.at("fields").value("luhn_ok", false), j.dump()};
  if (documented.cells.find_first_not_of("01*") != std::string::npos) return std::nullopt;
  storage::TrackCells values;
  for (char c : documented.cells) values.push_back(c == '1');
  t.cells = flux::RecoveredSwipe::Untimed(values);
  t.cells.cut = status == "cut_swipe";
  t.documented = std::move(documented);
  t.track = trackNumber;
  t.cellsRebuilt = j.value("cells_rebuilt", false);
  return t;
}

}  // namespace

DocumentedInput DecodeDocumentedInput(const std::string& path, const formats::InputReading& input, int width,
                                      bool repair) {
  DocumentedInput shown{DecodeInput(input, width, repair), std::nullopt};
  for (size_t i = 0; i < input.tracks.size() && i < shown.tracks.size(); ++i) {
    if (!input.tracks[i].document || !input.tracks[i].document->masked) continue;
    const formats::DocumentTrack& document = *input.tracks[i].document;
    std::optional<TrackResult> track;
    try {
      track = Documented(nlohmann::json::parse(*document.masked), document.track);
    } catch (const nlohmann::json::exception&) {
    }
    if (!track) {
      return {{}, path + ": " + document.entry + ": maskiert, aber nicht, wie decode --json eine Spur schreibt"};
    }
    shown.tracks[i] = std::move(*track);
  }
  return shown;
}

}  // namespace report
