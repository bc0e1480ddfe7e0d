#include "decode/numeric_codes.h"

#include <utility>

namespace decode {

namespace {

using CodeName = std::pair<std::string_view, const char*>;

constexpr CodeName kCountries[] = {
    {"036", "Australien"},       {"040", "Österreich"},     {"056", "Belgien"},
    {"076", "Brasilien"},        {"124", "Kanada"},         {"156", "China"},
    {"203", "Tschechien"},       {"208", "Dänemark"},       {"246", "Finnland"},
    {"250", "Frankreich"},       {"276", "Deutschland"},    {"300", "Griechenland"},
    {"344", "Hongkong"},         {"348", "Ungarn"},         {"356", "Indien"},
    {"360", "Indonesien"},       {"372", "Irland"},         {"376", "Israel"},
    {"380", "Italien"},          {"392", "Japan"},          {"410", "Südkorea"},
    {"442", "Luxemburg"},        {"458", "Malaysia"},       {"484", "Mexiko"},
    {"528", "Niederlande"},      {"554", "Neuseeland"},     {"566", "Nigeria"},
    {"578", "Norwegen"},         {"616", "Polen"},          {"620", "Portugal"},
    {"643", "Russland"},         {"682", "Saudi-Arabien"},  {"702", "Singapur"},
    {"710", "Südafrika"},        {"724", "Spanien"},        {"752", "Schweden"},
    {"756", "Schweiz"},          {"764", "Thailand"},       {"784", "Vereinigte Arabische Emirate"},
    {"792", "Türkei"},           {"804", "Ukraine"},        {"826", "Vereinigtes Königreich"},
    {"840", "Vereinigte Staaten"},
};

constexpr CodeName kCurrencies[] = {
    {"036", "Australischer Dollar"}, {"124", "Kanadischer Dollar"}, {"156", "Renminbi Yuan"},
    {"203", "Tschechische Krone"},   {"208", "Dänische Krone"},     {"344", "Hongkong-Dollar"},
    {"348", "Forint"},               {"356", "Indische Rupie"},     {"360", "Rupiah"},
    {"376", "Schekel"},              {"392", "Yen"},                {"410", "Won"},
    {"458", "Ringgit"},              {"484", "Mexikanischer Peso"}, {"554", "Neuseeland-Dollar"},
    {"566", "Naira"},                {"578", "Norwegische Krone"},  {"643", "Russischer Rubel"},
    {"682", "Saudi-Riyal"},          {"702", "Singapur-Dollar"},    {"710", "Rand"},
    {"752", "Schwedische Krone"},    {"756", "Schweizer Franken"},  {"764", "Baht"},
    {"784", "VAE-Dirham"},           {"826", "Pfund Sterling"},     {"840", "US-Dollar"},
    {"949", "Türkische Lira"},       {"978", "Euro"},               {"980", "Hrywnja"},
    {"985", "Złoty"},                {"986", "Real"},
};

template <size_t N>
std::string NameIn(const CodeName (&table)[N], std::string_view code) {
  for (const auto& [key, name] : table) {
    if (key == code) return name;
  }
  return {};
}

}  // namespace

std::string CountryName(std::string_view code) { return NameIn(kCountries, code); }

std::string CurrencyName(std::string_view code) { return NameIn(kCurrencies, code); }

}  // namespace decode
