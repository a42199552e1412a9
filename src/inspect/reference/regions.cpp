#include "inspect/reference/regions.h"

namespace velkaro::inspect {
namespace {

using M = locales::Messages;

// ASCII trimming and upper-casing: region codes are ASCII, and no locale may change them.
std::string regionCode(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
  std::string code(text.substr(0, text.find('/')));
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return code;
}

}  // namespace

const std::map<std::string, RegionMessage, std::less<>>& RegionTable() {
  static const std::map<std::string, RegionMessage, std::less<>> table = {
      {"CH", &M::RegionCH}, {"ZP", &M::RegionZP}, {"TA", &M::RegionTA}, {"LL", &M::RegionLL},
      {"J", &M::RegionJ},   {"KH", &M::RegionKH}, {"ZA", &M::RegionZA}, {"B", &M::RegionB},
      {"C", &M::RegionC},   {"CL", &M::RegionC},  {"X", &M::RegionX},   {"FD", &M::RegionFD},
      {"ZD", &M::RegionZD}, {"T", &M::RegionT},   {"TY", &M::RegionT},  {"Y", &M::RegionY},
      {"RU", &M::RegionRU}, {"HN", &M::RegionHN}, {"TH", &M::RegionTH}, {"MY", &M::RegionMY},
      {"PP", &M::RegionPP}, {"ID", &M::RegionID}, {"VN", &M::RegionVN}, {"AE", &M::RegionAE},
      {"AB", &M::RegionAB}, {"BR", &M::RegionBR}, {"BZ", &M::RegionBR}, {"LZ", &M::RegionLZ},
      {"E", &M::RegionE},   {"TU", &M::RegionTU}, {"PL", &M::RegionPL}, {"KN", &M::RegionKN},
      {"KS", &M::RegionKS},
  };
  return table;
}

std::optional<std::string> RegionName(std::string_view region, std::string_view lang) {
  const auto& table = RegionTable();
  auto it = table.find(regionCode(region));
  if (it == table.end()) return std::nullopt;
  return (locales::In(lang).*(it->second))();
}

}  // namespace velkaro::inspect
