// Start-up cost of the built-in device table, and the lookups the analysis makes per report.
#include <benchmark/benchmark.h>

#include "devtable/builtin.h"
#include "devtable/parse.h"

namespace velkaro::devtable {
namespace {

// What the program pays once at start when no table file is found.
void BM_ParseBuiltinTable(benchmark::State& state) {
  const std::string_view json = BuiltinJson();
  for (auto _ : state) {
    auto table = Parse(json);
    benchmark::DoNotOptimize(table);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_ParseBuiltinTable)->Unit(benchmark::kMillisecond);

void BM_ColourAndMakerLookup(benchmark::State& state) {
  const Table& table = Builtin();
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.BackColor("iPhone14,6", "6", "zh-Hans"));
    benchmark::DoNotOptimize(table.FrontColor("iPhone14,6", "1", "en"));
    benchmark::DoNotOptimize(table.BatteryMaker("F5abc", "en"));
    benchmark::DoNotOptimize(table.Model("iPhone14,6").Chip.In("de"));
  }
}
BENCHMARK(BM_ColourAndMakerLookup);

}  // namespace
}  // namespace velkaro::devtable
