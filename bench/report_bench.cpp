// What turning a finished report into its outside forms costs: JSON (with every raw value, the
// form -json prints and the window exports), text and the HTML page (plain and masked), for the
// full record of a sample phone read from the in-process simulator once. Throughput is the
// document's bytes per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "device/open.h"
#include "device/pair.h"
#include "devsim/client_settings.h"
#include "devsim/sample_phones.h"
#include "inspect/analysis/analyze.h"
#include "inspect/collect/collect.h"
#include "inspect/html/report_html.h"
#include "inspect/report/report_json.h"
#include "inspect/report/report_text.h"
#include "usbmux/settings.h"

namespace velkaro {
namespace {

// The jailbroken iPhone 8: its MobileGestalt answers carry the factory block, so its raw
// appendix is the fullest of the samples.
constexpr const char* kBen = devsim::kBen.udid;
constexpr std::int64_t kBenID = devsim::kBen.deviceID;

// Read once: the benchmarks measure the encoders, not the simulator.
const std::optional<inspect::Report>& sampleReport() {
  static const std::optional<inspect::Report> report = []() -> std::optional<inspect::Report> {
    auto h = devsim::Harness::start();
    if (!h) return std::nullopt;
    const usbmux::Settings mux = devsim::clientOf(**h);
    lockdown::Pairing pairing;
    if (!device::Pair(mux, kBenID, kBen, "USB", &pairing)) return std::nullopt;
    auto raw = inspect::Collect([&mux] { return device::Open(mux, kBenID, kBen, "USB"); },
                                [](inspect::Step) {});
    if (!raw) return std::nullopt;
    return inspect::Analyze(*raw, std::chrono::system_clock::now(), "en");
  }();
  return report;
}

void BM_ReportJSON(benchmark::State& state) {
  const auto& report = sampleReport();
  if (!report) {
    state.SkipWithError("could not read the sample phone from the simulator");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto doc = inspect::JSON(*report);
    if (!doc) {
      state.SkipWithError(doc.error().text().c_str());
      return;
    }
    bytes = doc->size();
    benchmark::DoNotOptimize(doc->data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["doc_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReportJSON)->Unit(benchmark::kMicrosecond);

void BM_ReportText(benchmark::State& state) {
  const auto& report = sampleReport();
  if (!report) {
    state.SkipWithError("could not read the sample phone from the simulator");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = inspect::Text(*report);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["doc_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReportText)->Unit(benchmark::kMicrosecond);

// Argument 1: with identifiers masked, as -html -mask prints it.
void BM_ReportHTML(benchmark::State& state) {
  const auto& report = sampleReport();
  if (!report) {
    state.SkipWithError("could not read the sample phone from the simulator");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string page = inspect::HTML(*report, state.range(0) != 0);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["doc_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReportHTML)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkaro
