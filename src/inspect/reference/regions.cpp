#include "inspect/reference/regions.h"

#include "base/ascii.h"

namespace velkaro::inspect {
namespace {

using M = locales::Messages;

std::string regionCode(std::string_view text) {
  text = trimAscii(text);
  return asciiUpper(text.substr(0, text.find('/')));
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
