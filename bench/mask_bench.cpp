// Masking costs: a report holding 200 identifiers, and a phone whose serial and logic-board serial
// are 1 MiB long, masked as the text report and the HTML page are. The masking is one pass over
// the output, so both should take about as long as writing the output at all.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "inspect/analysis/report.h"
#include "inspect/html/report_html.h"
#include "inspect/record/id_mark.h"
#include "inspect/report/mask.h"
#include "inspect/report/report_text.h"

namespace velkaro::inspect {
namespace {

// 200 identifiers of every kind in checks, sections and the raw appendix.
Report manyIdentifiers() {
  Report r;
  r.Lang = "en";
  r.Summary.Serial = "F17XK0ABJPGD";
  Section s{.Title = "Identifiers"};
  RawGroup raw{.Source = "lockdown"};
  for (int i = 0; i < 50; ++i) {
    const std::string serial = fmt::format("F17XK{:04}PGD", i);
    const std::string imei = fmt::format("3588257412{:05}", i);
    const std::string address = fmt::format("38:53:9c:d4:{:02x}:{:02x}", i, 255 - i);
    const std::string part = fmt::format("DNM9011{:05}+SUFFIX", i);
    r.Checks.push_back(Check{.Category = "Parts",
                             .Title = fmt::format("Part {}", i),
                             .Value = "Consistent",
                             .Detail = "factory " + markId(IdKind::PartSerial, part) + ", now " +
                                       markId(IdKind::PartSerial, part),
                             .Factory = {markId(IdKind::PartSerial, part), "", true},
                             .Read = {markId(IdKind::PartSerial, part), "", true}});
    s.Fields.push_back({"Serial", markId(IdKind::Serial, serial)});
    s.Fields.push_back({"IMEI", markId(IdKind::Imei, imei)});
    raw.Items.push_back({"WiFiAddress", markId(IdKind::Address, address)});
  }
  r.Sections.push_back(std::move(s));
  r.Raw.push_back(std::move(raw));
  return r;
}

Report longIdentifiers() {
  Report r;
  r.Lang = "en";
  r.Summary.Serial = "F17" + std::string(1u << 20, 'K') + "PGD";
  const std::string board = markId(IdKind::Serial, "C07" + std::string(1u << 20, 'M') + "JKL");
  r.Checks.push_back(Check{.Category = "Identifiers",
                           .Title = "Serial number",
                           .Value = markId(IdKind::Serial, r.Summary.Serial),
                           .Detail = "lockdown=" + markId(IdKind::Serial, r.Summary.Serial)});
  r.Sections.push_back(Section{.Title = "Identifiers", .Fields = {{"Logic board", board}}});
  return r;
}

void BM_TextMasked(benchmark::State& state, Report (*make)()) {
  const Report r = make();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = Text(r, true);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["output_bytes"] = static_cast<double>(bytes);
}

void BM_HTMLMasked(benchmark::State& state, Report (*make)()) {
  const Report r = make();
  for (auto _ : state) benchmark::DoNotOptimize(HTML(r, state.range(0) != 0));
}

void BM_PresentOneMebibyteIdentifier(benchmark::State& state) {
  const std::string text = "serial " + markId(IdKind::Serial, std::string(1u << 20, 'K')) + ".";
  for (auto _ : state) benchmark::DoNotOptimize(present(text, true));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(BM_TextMasked, two_hundred_identifiers, manyIdentifiers)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextMasked, one_mebibyte_identifiers, longIdentifiers)
    ->Unit(benchmark::kMillisecond);
// 0: unmasked, 1: masked, to show what the masking adds.
BENCHMARK_CAPTURE(BM_HTMLMasked, two_hundred_identifiers, manyIdentifiers)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HTMLMasked, one_mebibyte_identifiers, longIdentifiers)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentOneMebibyteIdentifier)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velkaro::inspect
