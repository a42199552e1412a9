/*
 * Walks a property-list tree depth first and collects the path and formatted value of dictionary
 * fields whose names match one pattern. Paths grow by keys and registry entry names; arrays add
 * nothing, so their elements share a path.
 */
#include "probe/find.h"

#include <re2/re2.h>

#include "inspect/record/format_value.h"
#include "plistx/plist.h"

namespace velkaro::probe {
namespace {

const RE2& serialLikePattern() {
  // Compiled once, on first use. Alternatives without an anchor match anywhere in a name, ignoring
  // case.
  static const RE2 pattern(
      R"re((?i)serial|sn$|^sn|syscfg|^(fcms|bcms|mtsn|batt|bmac|wmac|nvsn|nsrn|lcm#|cmms|dclr|clhs|vbst|nvms)$|pearl|camera.*(module|sn)|multitouch|display.*(id|sn)|panel|auth|fdr|qmax|changed)re");
  return pattern;
}

void walk(const plistx::Value& v, const std::string& path, std::vector<Hit>& hits) {
  if (const auto* array = v.get<plistx::Array>()) {
    for (const auto& element : *array) walk(element, path, hits);
    return;
  }
  const auto* dict = v.get<plistx::Dictionary>();
  if (dict == nullptr) return;
  std::string here = path;
  if (const auto* name = plistx::find(*dict, "IORegistryEntryName"))
    if (const auto* s = name->get<std::string>()) here += "/" + *s;
  // The dictionary is sorted by key, so hits come in byte order of the names.
  for (const auto& [key, value] : *dict) {
    // The key itself is left out of the path: a "serial" field in entry "b" under entry "a" is
    // reported as /a/b/serial.
    if (key == "IORegistryEntryChildren") {
      walk(value, here, hits);
      continue;
    }
    // A matching container is recorded whole and then still searched below, so its inner fields
    // can add hits of their own.
    if (LooksSerialLike(key)) hits.push_back({here + "/" + key, inspect::FormatValue(value)});
    if (value.holds<plistx::Dictionary>() || value.holds<plistx::Array>())
      walk(value, here + "/" + key, hits);
  }
}

}  // namespace

bool LooksSerialLike(std::string_view fieldName) {
  return RE2::PartialMatch(fieldName, serialLikePattern());
}

std::vector<Hit> Find(const plistx::Value& v) {
  std::vector<Hit> hits;
  walk(v, "", hits);
  return hits;
}

}  // namespace velkaro::probe
