#include "report/track_json.h"

#include <algorithm>

#include "report/shown_track.h"
#include "formats/swipe_wav.h"
#include "decode/numeric_codes.h"
#include "decode/pan.h"
#include "decode/service_code.h"
#include "tui/kit/cp437.h"

namespace report {

namespace {

nlohmann::json FieldsJson(const TrackResult& track, const ShownTrack& shown) {
  const decode::CardFields& fields = track.fields;
  nlohmann::json j = {{"kind", decode::CardKindName(fields)}};
  for (size_t i = 0; i < fields.fields.size(); ++i) {
    const decode::CardField& f = fields.fields[i];
    // What follows from a value follows from it as shown: hidden digits tell nothing.
    const std::string& value = shown.fieldValues[i];
    j[f.meaning->key] = kit::Cp437ToUtf8(value);
    switch (f.meaning->role) {
      case decode::FieldRole::Text:
      case decode::FieldRole::Expiry: break;
      case decode::FieldRole::CardNumber:
        j["luhn_ok"] = shown.cardNumberLuhnOk;
        j["issuer"] = decode::IssuerFamily(value);
        break;
      case decode::FieldRole::ServiceCode:
        j["service_code_meaning"] = decode::ServiceCodeMeaning(value);
        j["service_code_ids"] = decode::ServiceCodeIds(value);
        break;
      case decode::FieldRole::Country: j["country_name"] = decode::CountryName(value); break;
      case decode::FieldRole::Currency: j["currency_name"] = decode::CurrencyName(value); break;
    }
  }
  if (!fields.layout) j["raw"] = kit::Cp437ToUtf8(shown.text);
  return j;
}

// What a record file holds beyond the cells below bitCount. Cells behind
// bitCount may hold an old track, so they count as hidden unless showPan.
nlohmann::json RecordJson(const model::CardRecord& record, bool showPan) {
  nlohmann::json j = {{"bit_count", record.bitCount},
                      {"decode_start", record.decodeStart},
                      {"decode_end", record.decodeEnd},
                      {"bits_per_char", record.bitsPerChar},
                      {"comment", kit::Cp437ToUtf8(record.comment)}};
  // bit_count is written as stored, but here it is clamped to keep the iterators below inside the
  // cell array.
  const int count = std::clamp<int>(record.bitCount, 0, model::kCellCount);
  // Searches backwards for the last cell that is not zero, stopping at count. With bitCount 200
  // and the last 1 at index 210, used is 211 and the member holds the 11 cells 200 to 210. If
  // nothing is found, used equals count and the member is omitted; trailing zeros are never
  // written.
  const auto last = std::find_if(record.bits.rbegin(), record.bits.rend() - count, [](uint8_t c) { return c != 0; });
  const int used = static_cast<int>(record.bits.rend() - last);
  if (used > count) {
    std::string beyond;
    for (int i = count; i < used; ++i) beyond += showPan ? (record.bits[i] ? '1' : '0') : '*';
    j["bits_beyond_count"] = beyond;
  }
  return j;
}

}  // namespace

nlohmann::json TrackJson(const TrackResult& track, bool showPan) {
  if (track.documented) return nlohmann::json::parse(track.documented->json);
  const decode::TrackReading& r = track.reading;
  nlohmann::json repairs = nlohmann::json::array();
  for (const decode::Repair& repair : track.repairs) {
    repairs.push_back({{"cell", repair.cell}, {"kind", decode::RepairKindName(repair.kind)}});
  }
  const ShownTrack shown = ShowTrack(track, showPan);
  nlohmann::json j = {{"text", kit::Cp437ToUtf8(shown.text)},
                      {"bits_per_char", r.bitsPerChar},
                      {"direction", r.direction == decode::Direction::Forward ? "forward" : "reverse"},
                      {"status", decode::TrackStatusName(r.status)},
                      {"parity_errors", r.parityErrors},
                      {"lrc_ok", r.lrcOk},
                      {"bits", shown.cells},
                      {"repairs", repairs},
                      {"cells_changed", track.cellsChanged},
                      {"fields", FieldsJson(track, shown)}};
  if (track.record) j["record"] = RecordJson(*track.record, showPan);
  if (track.track) j["track"] = track.track;
  if (track.cellsRebuilt) j["cells_rebuilt"] = true;
  if (track.Timed()) {
    j["start"] = track.cells.start;
    j["end"] = track.cells.end;
    j["flux_changes"] = track.cells.fluxTimes.size();
  }
  if (track.cells.cut) {
    j["status"] = "cut_swipe";
    j["cut_swipe"] = formats::CutSwipeText();
  }
  if (track.readError) {
    j["status"] = "read_error";
    j["read_error"] = *track.readError;
  }
  return j;
}

nlohmann::json FileJson(const std::string& file, const std::vector<TrackResult>& tracks, bool showPan,
                        const std::vector<std::string>& warnings) {
  nlohmann::json list = nlohmann::json::array();
  for (const TrackResult& t : tracks) list.push_back(TrackJson(t, showPan));
  nlohmann::json j = {{"file", file}, {"tracks", list}};
  if (!warnings.empty()) j["warnings"] = warnings;
  return j;
}

// Keeps an empty "tracks" array so that a consumer can loop over it as in any other document.
nlohmann::json FileErrorJson(const std::string& file, const std::string& error) {
  return {{"file", file}, {"error", error}, {"tracks", nlohmann::json::array()}};
}

std::string JsonLine(const nlohmann::json& doc) {
  // Indent -1 keeps the dump on one line. With the library's default strict handler, a file name
  // that is not valid UTF-8 would throw.
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace report
