#include "cli/track_report.h"

#include "decode/pan.h"
#include "decode/service_code.h"
#include "kit/cp437.h"

namespace cli {

std::string CodingText(const decode::TrackReading& r) {
  const std::string width = std::to_string(r.bitsPerChar) + "-Bit";
  return r.bitsPerChar == 5 || r.bitsPerChar == 7 ? "ISO " + width : width;
}

std::string CheckText(const decode::TrackReading& r) {
  switch (r.status) {
    case decode::TrackStatus::Ok: return "LRC gut";
    case decode::TrackStatus::LrcError: return "LRC falsch";
    case decode::TrackStatus::ParityError: break;
    case decode::TrackStatus::NoEndSentinel: return "kein Endezeichen";
    case decode::TrackStatus::NoStartSentinel: return "keine Startmarke";
    case decode::TrackStatus::NoData: return "keine Daten";
  }
  std::string text = "Paritätsfehler bei Zeichen";
  for (size_t i = 0; i < r.parityErrors.size(); ++i) text += (i ? ", " : " ") + std::to_string(r.parityErrors[i]);
  return text;
}

namespace {

std::string Expiry(const std::string& yymm) { return yymm.substr(2, 2) + "/" + yymm.substr(0, 2); }

std::string PaymentLine(const decode::CardFields& f, bool showPan) {
  const decode::PaymentFields& p = *f.payment;
  std::string line = (p.issuer.empty() ? "unbekannte Kartenfamilie" : p.issuer) + " " +
                     (showPan ? p.pan : decode::MaskedPan(p.pan)) + (p.luhnOk ? " (Luhn gut)" : " (Luhn falsch)");
  if (!p.name.empty()) line += ", " + kit::Cp437ToUtf8(p.name);
  const auto meaning = decode::ServiceCodeMeaning(p.serviceCode);
  return line + ", gültig bis " + Expiry(p.expiry) + ", Servicecode " + p.serviceCode + ": " + meaning[0] + ", " +
         meaning[1] + ", " + meaning[2];
}

const char* LicenceLabel(const std::string& name) {
  static const std::pair<const char*, const char*> kLabels[] = {
      {"state", "Staat"},          {"city", "Ort"},
      {"name", "Name"},            {"address", "Adresse"},
      {"issuer_number", "Herausgeber"}, {"licence_number", "Nummer"},
      {"expiry", "gültig bis"},    {"birth_date", "geboren"},
      {"licence_overflow", "Nummer (Fortsetzung)"}, {"version", "Version"},
      {"security_version", "Sicherheitsversion"}, {"postal_code", "PLZ"},
      {"class", "Klasse"},         {"restrictions", "Auflagen"},
      {"endorsements", "Zusätze"}, {"sex", "Geschlecht"},
      {"height", "Größe"},         {"weight", "Gewicht"},
      {"hair", "Haare"},           {"eyes", "Augen"}};
  for (const auto& [key, label] : kLabels) {
    if (name == key) return label;
  }
  return "?";
}

std::string LicenceLine(const decode::CardFields& f) {
  const char track = f.kind == decode::CardKind::AamvaTrack1 ? '1' : f.kind == decode::CardKind::AamvaTrack2 ? '2' : '3';
  std::string line = std::string("Führerschein (AAMVA Spur ") + track + ")";
  for (const auto& [name, value] : f.licence) line += ", " + std::string(LicenceLabel(name)) + " " + kit::Cp437ToUtf8(value);
  return line;
}

std::string CardLine(const TrackResult& t, bool showPan) {
  if (t.fields.payment) return PaymentLine(t.fields, showPan);
  if (!t.fields.licence.empty()) return LicenceLine(t.fields);
  return "unbekannt: " + kit::Cp437ToUtf8(t.reading.text);
}

std::string RepairLine(const decode::Repair& repair) {
  const std::string cell = std::to_string(repair.cell);
  switch (repair.kind) {
    case decode::RepairKind::Deleted: return "repariert: Zelle " + cell + " gelöscht";
    case decode::RepairKind::InsertedZero: return "repariert: 0 als Zelle " + cell + " eingefügt";
    case decode::RepairKind::InsertedOne: break;
  }
  return "repariert: 1 als Zelle " + cell + " eingefügt";
}

std::string Bits(const storage::TrackCells& cells) {
  std::string bits;
  for (uint8_t cell : cells) bits += cell ? '1' : '0';
  return bits;
}

}  // namespace

std::string TrackReport(const std::string& label, const TrackResult& track, bool showPan) {
  const decode::TrackReading& r = track.reading;
  // Without a start sentinel the cells as read are all there is.
  const bool raw = r.status == decode::TrackStatus::NoStartSentinel;
  const std::string shown = raw ? Bits(track.cells) : kit::Cp437ToUtf8(r.text);
  std::string text = label + ": " + CodingText(r) + ", " +
                     (r.direction == decode::Direction::Forward ? "vorwärts" : "rückwärts") + ", " + CheckText(r) + ": " +
                     shown + "\n";
  for (const decode::Repair& repair : track.repairs) text += "  " + RepairLine(repair) + "\n";
  if (track.repairFailed) text += "  keine eindeutige Reparatur gefunden\n";
  if (r.status != decode::TrackStatus::NoData && !raw) text += "  " + CardLine(track, showPan) + "\n";
  return text;
}

}  // namespace cli
