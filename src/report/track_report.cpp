#include "report/track_report.h"

#include <cmath>

#include "report/shown_track.h"
#include "formats/swipe_wav.h"
#include "decode/numeric_codes.h"
#include "decode/pan.h"
#include "decode/service_code.h"
#include "tui/kit/cp437.h"

namespace report {

// Only widths 5 and 7 carry the ISO prefix; others are named by their width alone.
std::string CodingText(const decode::TrackReading& r) {
  const std::string width = std::to_string(r.bitsPerChar) + "-Bit";
  return r.bitsPerChar == 5 || r.bitsPerChar == 7 ? "ISO " + width : width;
}

std::string CheckText(const decode::TrackReading& r) {
  switch (r.status) {
    case decode::TrackStatus::Ok: return "LRC gut";
    case decode::TrackStatus::LrcError: return "LRC falsch";
    // Leaves the switch for the list of positions built below; the other statuses return a fixed
    // text.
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

// Turns YYMM into MM/YY: "2912" becomes "12/29". The value must have at least two characters, or
// substr throws std::out_of_range.
std::string Expiry(const std::string& yymm) { return yymm.substr(2, 2) + "/" + yymm.substr(0, 2); }

// A code without a known name adds nothing, so no empty brackets appear.
std::string NameInBrackets(const std::string& name) { return name.empty() ? std::string() : " (" + name + ")"; }

// "Kartennummer 411111******1111 (Visa, Luhn gut)", "gültig bis 12/29", ...; what
// follows from a value follows from it as shown, so hidden digits tell nothing.
std::string FieldText(const decode::CardField& f, const std::string& shownValue, bool luhnOk) {
  const std::string value = kit::Cp437ToUtf8(shownValue);
  const std::string head = std::string(f.meaning->label) + " ";
  switch (f.meaning->role) {
    case decode::FieldRole::Text: break;
    case decode::FieldRole::CardNumber: {
      const std::string issuer = decode::IssuerFamily(shownValue);
      return head + value + " (" + (issuer.empty() ? "unbekannte Kartenfamilie" : issuer) +
             (luhnOk ? ", Luhn gut)" : ", Luhn falsch)");
    }
    case decode::FieldRole::Expiry: return head + Expiry(value);
    case decode::FieldRole::ServiceCode: {
      const auto meaning = decode::ServiceCodeMeaning(shownValue);
      return head + value + " (" + meaning[0] + ", " + meaning[1] + ", " + meaning[2] + ")";
    }
    case decode::FieldRole::Country: return head + value + NameInBrackets(decode::CountryName(shownValue));
    case decode::FieldRole::Currency: return head + value + NameInBrackets(decode::CurrencyName(shownValue));
  }
  return head + value;
}

std::string CardLine(const TrackResult& t, const ShownTrack& shown) {
  if (!t.fields.layout) return "unbekannt: " + kit::Cp437ToUtf8(shown.text);
  const decode::CardLayout& layout = *t.fields.layout;
  std::string line =
      std::string(layout.card) + " (" + layout.standard + " Spur " + std::to_string(layout.track) + "):";
  for (size_t i = 0; i < t.fields.fields.size(); ++i) {
    line += (i ? ", " : " ") + FieldText(t.fields.fields[i], shown.fieldValues[i], shown.cardNumberLuhnOk);
  }
  return line;
}

std::string RepairLine(const decode::Repair& repair) {
  const std::string cell = std::to_string(repair.cell);
  switch (repair.kind) {
    case decode::RepairKind::Deleted: return "repariert: Zelle " + cell + " gelöscht";
    case decode::RepairKind::InsertedZero: return "repariert: 0 als Zelle " + cell + " eingefügt";
    case decode::RepairKind::InsertedOne: return "repariert: 1 als Zelle " + cell + " eingefügt";
    case decode::RepairKind::OneToTwoZeros: return "repariert: 1 in Zelle " + cell + " durch 0 0 ersetzt";
    // Breaks to the return after the switch, the only repair text that names two cells: with
    // repair.cell 12 it reads "Zellen 12 und 13".
    case decode::RepairKind::TwoZerosToOne: break;
  }
  return "repariert: 0 0 in Zellen " + cell + " und " + std::to_string(repair.cell + 1) + " durch 1 ersetzt";
}

}  // namespace

std::string SwipeTimeText(const flux::RecoveredSwipe& cells) {
  if (cells.fluxTimes.empty()) return "";
  // Seconds with two decimals and a decimal comma.
  auto seconds = [](double s) {
    const long hundredths = std::lround(s * 100);
    const std::string tail = std::to_string(hundredths % 100);
    return std::to_string(hundredths / 100) + "," + (tail.size() < 2 ? "0" : "") + tail;
  };
  return " (" + seconds(cells.start) + " bis " + seconds(cells.end) + " s)";
}

std::string ReadingText(const TrackResult& track) {
  const decode::TrackReading& r = track.reading;
  if (r.status == decode::TrackStatus::NoStartSentinel) return "Zellen ohne bekannte Kodierung";
  // A repaired track is ok only after its cells were changed: it says so.
  const std::string repaired = track.repairs.empty() ? std::string()
                               : " nach Reparatur (" + std::to_string(track.cellsChanged) +
                                     (track.cellsChanged == 1 ? " Zelle" : " Zellen") + " geändert)";
  return CodingText(r) + ", " + (r.direction == decode::Direction::Forward ? "vorwärts" : "rückwärts") + ", " +
         CheckText(r) + repaired;
}

std::string TrackReport(const std::string& label, const TrackResult& track, bool showPan) {
  if (track.readError) return label + ": Lesefehler: " + *track.readError + "\n";
  const decode::TrackReading& r = track.reading;
  // Without a start sentinel the cells as read are all there is.
  const bool raw = r.status == decode::TrackStatus::NoStartSentinel;
  const ShownTrack shown = ShowTrack(track, showPan);
  std::string text = label + ": " + ReadingText(track) + ": " + (raw ? shown.cells : kit::Cp437ToUtf8(shown.text)) + "\n";
  if (track.cellsRebuilt) text += "  Zellen aus den Zeichen des Lesers gebaut, nicht gemessen\n";
  if (track.cells.cut) text += "  " + formats::CutSwipeText() + "\n";
  for (const decode::Repair& repair : track.repairs) text += "  " + RepairLine(repair) + "\n";
  if (track.repairFailed) text += "  keine eindeutige Reparatur gefunden\n";
  if (r.status != decode::TrackStatus::NoData && !raw) text += "  " + CardLine(track, shown) + "\n";
  return text;
}

}  // namespace report
