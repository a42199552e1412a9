// Analytics logs and their names come from the device: any bytes must give a dictionary of
// values; names give a date or none. The values must also equal those of the record pattern
// applied plainly with its groups, which the fast reader only stands in for.
#include <re2/re2.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "services/analytics_log.h"

namespace {

std::map<std::string, std::int64_t> reference(std::string_view log) {
  static const RE2 record(R"re("?last_value_([A-Za-z0-9_]+)"?\s*[:=]\s*"?(-?\d+))re");
  static const RE2 battery(
      R"re((?i)capacity|cycle|battery|charge|fcc|qmax|health|auth|genuine|temperature|soc\b|ra\d)re");
  std::map<std::string, std::int64_t> out;
  re2::StringPiece rest(log.data(), log.size());
  std::string name, number;
  while (RE2::FindAndConsume(&rest, record, &name, &number)) {
    if (!RE2::PartialMatch(name, battery)) continue;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec == std::errc() && end == number.data() + number.size()) out[name] = v;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velkaro::services;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (ParseAnalyticsBattery({data, size}) != reference(text)) std::abort();
  const std::string_view name = text.substr(0, 256);
  if (isAnalyticsLog(name)) (void)logDate(name);
  return 0;
}
