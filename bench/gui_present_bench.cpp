// What the report page computes at each rebuild, for a synthetic report of 150 checks with long
// details: the grouped, masked table, with identifiers shown and hidden.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "gui/present/report/checks_table.h"
#include "gui/present/report/report_banner.h"
#include "gui/present/report/verdict_card.h"
#include "inspect/report/mask.h"

namespace velkaro::gui::present {
namespace {

inspect::Report largeReport() {
  inspect::Report r;
  r.Lang = "en";
  r.UDID = "00008030-001A2B3C4D5E6F70";
  r.Summary.Serial = "F2LXK0ABJC6K";
  r.Summary.IMEI = "356938035643809";
  const char* categories[] = {"Security", "Parts", "Basics", "Identifiers", "Cellular", "Battery"};
  for (int i = 0; i < 150; ++i) {
    inspect::Check c;
    c.Category = categories[i % 6];
    c.Title = fmt::format("Check {}", i);
    c.Value = fmt::format("Value {} of F2LXK0ABJC6K", i);
    c.Status = static_cast<inspect::Status>(i % 5);
    for (int k = 0; k < 8; ++k)
      c.Detail += fmt::format(
          "Sentence {} names the serial F2LXK0ABJC6K and the IMEI "
          "356938035643809 beside aa:bb:cc:dd:ee:ff. ",
          k);
    c.Factory = {fmt::format("C7H{:08}", i), "2020-01-06", true};
    c.Read = {fmt::format("C7H{:08}", i), "", true};
    r.Checks.push_back(std::move(c));
  }
  return r;
}

void BM_ChecksTable(benchmark::State& state) {
  const inspect::Report r = largeReport();
  const bool hide = state.range(0) != 0;
  for (auto _ : state) {
    const inspect::Mask mask = inspect::masker(hide);
    benchmark::DoNotOptimize(checksTable(r, mask));
  }
}
BENCHMARK(BM_ChecksTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_VerdictAndBanner(benchmark::State& state) {
  const inspect::Report r = largeReport();
  for (auto _ : state) {
    benchmark::DoNotOptimize(verdictCard(r));
    benchmark::DoNotOptimize(reportBanner(r));
  }
}
BENCHMARK(BM_VerdictAndBanner)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkaro::gui::present
