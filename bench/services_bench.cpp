// ParseAnalyticsBattery throughput on a 32 MiB analytics log shaped like a phone's: JSON lines of
// usage events, with last_value_ gauge records (battery and others) among them.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <random>
#include <string>

#include "services/analytics_log.h"

namespace {

// Every `recordEvery`-th line is a gauge record.
std::string analyticsLog(std::size_t size, std::size_t recordEvery) {
  std::mt19937 rng(42);
  const char* bundles[] = {"com.apple.mobilesafari", "com.apple.camera", "com.apple.Maps",
                           "com.apple.springboard", "com.apple.mobilemail"};
  const char* gauges[] = {"ScreenBrightness",   "CycleCount", "MaximumCapacityPercent",
                          "BatteryTemperature", "WiFiRSSI",   "Qmax_0",
                          "ThermalState"};
  std::string out =
      R"j({"bug_type":"211","timestamp":"2026-11-02 03:15:22.00 +0100","os_version":"iPhone OS 17.5 (21F79)"})j"
      "\n";
  std::size_t line = 0;
  while (out.size() < size) {
    if (++line % recordEvery == 0) {
      const char* g = gauges[rng() % std::size(gauges)];
      out += fmt::format(
          R"j({{"message":{{"last_value_{}":{},"last_value_Source":"Gauge"}},"name":"com.apple.power.battery.daily","sampling":100.0,"uuid":"{:08x}-2f1c-4a8e-9d1b-{:012x}"}})j"
          "\n",
          g, rng() % 5000, rng(), rng());
    } else {
      out += fmt::format(
          R"j({{"message":{{"Count":{},"bundleID":"{}","duration":{}.{},"foreground":true}},"name":"com.apple.runningboard.appusage","sampling":100.0,"uuid":"{:08x}-6b2e-4d1f-8a3c-{:012x}"}})j"
          "\n",
          rng() % 40, bundles[rng() % std::size(bundles)], rng() % 3600, rng() % 1000, rng(),
          rng());
    }
  }
  out.resize(size);
  return out;
}

void BM_ParseAnalyticsBattery(benchmark::State& state) {
  const std::string log = analyticsLog(32u << 20, static_cast<std::size_t>(state.range(0)));
  std::size_t found = 0;
  for (auto _ : state) {
    auto values = velkaro::services::ParseAnalyticsBattery(velkaro::asBytes(log));
    found = values.size();
    benchmark::DoNotOptimize(values);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
  state.counters["values"] = static_cast<double>(found);
}
// A record in every 97 lines is what the phones' daily logs hold; a record on every line is the
// worst case.
BENCHMARK(BM_ParseAnalyticsBattery)->Arg(97)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
