// What a masked output must not show of a phone: every identifier of its unmasked report JSON,
// and the forms derived from them (the MEID of an IMEI, the ECID in hexadecimal, an address's
// device half, a part serial's own part), so tests can look for each in any output.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "inspect/record/id_mark.h"

namespace velkaro::test_support {

// Values of six characters or fewer are shown as "***" but are words the report uses too
// ("On", "Fail"), so only longer ones can be looked for.
inline constexpr std::size_t kFindableLength = 7;

inline std::vector<std::string> identifiersToHide(const std::string& reportJson) {
  const auto doc = nlohmann::json::parse(reportJson);
  std::vector<std::string> out;
  const auto add = [&out](const std::string& v) {
    if (v.size() >= kFindableLength) out.push_back(v);
  };
  const auto addWithForms = [&](std::optional<inspect::IdKind> kind, const std::string& v) {
    add(v);
    if (!kind) return;
    if (*kind == inspect::IdKind::Imei && v.size() == 15) add(v.substr(0, 14));
    if (*kind == inspect::IdKind::Address && v.size() == 17) add(v.substr(9));
    if (*kind == inspect::IdKind::Ecid) {
      std::uint64_t n = 0;
      if (std::from_chars(v.data(), v.data() + v.size(), n).ec == std::errc())
        add(fmt::format("{:X}", n));
    }
    if (const auto plus = v.find('+'); plus != std::string::npos) add(v.substr(0, plus));
  };
  const auto str = [](const nlohmann::json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
  };
  add(str(doc, "UDID"));
  if (doc["Summary"].is_object()) {
    add(str(doc["Summary"], "Serial"));
    addWithForms(inspect::IdKind::Imei, str(doc["Summary"], "IMEI"));
  }
  if (doc["Battery"].is_object()) add(str(doc["Battery"], "Serial"));
  const auto items = [&](const nlohmann::json& list, const char* member, bool byLabel) {
    if (!list.is_array()) return;
    for (const auto& group : list)
      for (const auto& f : group[member]) {
        const std::string label = str(f, "Label"), value = str(f, "Value");
        if (value.starts_with("{") || value.starts_with("[")) continue;
        const auto kind = inspect::idKindOfKey(label);
        if (!byLabel || kind) addWithForms(kind, value);
      }
  };
  items(doc["Raw"], "Items", true);
  return out;
}

// None of `ids` in `output`, and of a long one not even a stretch from its middle.
inline void expectNoneShown(const std::string& output, const std::vector<std::string>& ids) {
  for (const std::string& id : ids) {
    EXPECT_EQ(output.find(id), std::string::npos) << id.substr(0, 80);
    if (id.size() > 64) {
      EXPECT_EQ(output.find(id.substr(id.size() / 2, 32)), std::string::npos) << id.substr(0, 80);
    }
  }
  EXPECT_EQ(output.find(inspect::kMarkOpen), std::string::npos) << "a mark left in the output";
  EXPECT_EQ(output.find(inspect::kMarkClose), std::string::npos) << "a mark left in the output";
}

}  // namespace velkaro::test_support
