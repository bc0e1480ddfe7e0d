#include "cli/track_json.h"

#include "decode/pan.h"
#include "decode/service_code.h"
#include "kit/cp437.h"

namespace cli {

namespace {

nlohmann::json FieldsJson(const decode::CardFields& fields, const std::string& text, bool showPan) {
  nlohmann::json j = {{"kind", decode::CardKindName(fields.kind)}};
  if (const auto& p = fields.payment) {
    j["pan"] = showPan ? p->pan : decode::MaskedPan(p->pan);
    j["luhn_ok"] = p->luhnOk;
    j["issuer"] = p->issuer;
    if (fields.kind == decode::CardKind::Iso7813Track1) j["name"] = p->name;
    j["expiry"] = p->expiry;
    j["service_code"] = p->serviceCode;
    j["service_code_meaning"] = decode::ServiceCodeMeaning(p->serviceCode);
  }
  for (const auto& [name, value] : fields.licence) j[name] = value;
  if (fields.kind == decode::CardKind::Unknown) j["raw"] = kit::Cp437ToUtf8(text);
  return j;
}

}  // namespace

nlohmann::json TrackJson(const TrackResult& track, bool showPan) {
  const decode::TrackReading& r = track.reading;
  std::string bits;
  for (uint8_t cell : track.cells) bits += cell ? '1' : '0';
  nlohmann::json repairs = nlohmann::json::array();
  for (const decode::Repair& repair : track.repairs) {
    repairs.push_back({{"cell", repair.cell}, {"kind", decode::RepairKindName(repair.kind)}});
  }
  return {{"text", kit::Cp437ToUtf8(r.text)},
          {"bits_per_char", r.bitsPerChar},
          {"direction", r.direction == decode::Direction::Forward ? "forward" : "reverse"},
          {"status", decode::TrackStatusName(r.status)},
          {"parity_errors", r.parityErrors},
          {"lrc_ok", r.lrcOk},
          {"bits", bits},
          {"repairs", repairs},
          {"fields", FieldsJson(track.fields, r.text, showPan)}};
}

nlohmann::json FileJson(const std::string& file, const std::vector<TrackResult>& tracks, bool showPan) {
  nlohmann::json list = nlohmann::json::array();
  for (const TrackResult& t : tracks) list.push_back(TrackJson(t, showPan));
  return {{"file", file}, {"tracks", list}};
}

}  // namespace cli
