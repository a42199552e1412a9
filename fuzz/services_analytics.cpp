// Analytics logs and their names come from the device: any bytes must give a dictionary of
// values; names give a date or none.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/analytics_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velkaro::services;
  (void)ParseAnalyticsBattery({data, size});
  const std::string_view name(reinterpret_cast<const char*>(data), size < 256 ? size : 256);
  if (isAnalyticsLog(name)) (void)logDate(name);
  return 0;
}
