// Codec throughput on a large IORegistry-like answer (the "All" registry or a platform entry),
// the biggest property lists the program reads.
#include <benchmark/benchmark.h>

#include <string>

#include "plistx/plist.h"

namespace velkaro::plistx {
namespace {

constexpr std::size_t kTargetXmlBytes = 5u << 20;

std::string numbered(std::string_view base, int id) {
  return std::string(base) + "-" + std::to_string(id);
}

// One registry entry with the mix of properties real entries carry, and children below it.
Dictionary entry(int id, int depth, int& budget) {
  Dictionary d{
      {"IORegistryEntryName", numbered("entry", id)},
      {"IOObjectClass", numbered("AppleARMIODevice", id % 37)},
      {"IORegistryEntryID", std::uint64_t{0x1000000000000000u} + static_cast<std::uint64_t>(id)},
      {"IOObjectRetainCount", id % 17},
      {"IOPowerManagement", Dictionary{{"CurrentPowerState", 2},
                                       {"DevicePowerState", 2},
                                       {"MaxPowerState", 2},
                                       {"CapabilityFlags", 32768}}},
      {"compatible", Bytes(48, static_cast<std::uint8_t>('a' + id % 26))},
      {"reg", Bytes(16, static_cast<std::uint8_t>(id))},
      {"interrupts", Bytes(8, 0x2A)},
      {"device_type", Bytes{'s', 'p', 'i', 0}},
      {"AAPL,phandle", Bytes{1, 2, 3, 4}},
      {"IOInterruptSpecifiers", Array{Bytes(8, 1), Bytes(8, 2)}},
      {"Temperature", 3012 - id % 100},
      {"Voltage", 4123},
      {"ExternalConnected", id % 2 == 0},
      {"FullyCharged", false},
      {"Serial", numbered("F5D12345678ABCDEF", id)},
      {"Manufacturer", "Apple Inc."},
      {"AdapterDetails",
       Dictionary{{"Watts", 20}, {"Description", "pd charger"}, {"IsWireless", false}}},
  };
  // Entries at depth 4 get no children key, so a full root covers 1 + 6 + 36 + 216 + 1296 = 1555
  // entries.
  if (depth < 4) {
    Array children;
    // The whole recursion shares one budget and lowers it before each call, so the new value
    // serves as a unique id and the count ends exactly at zero. Filling runs depth first; entries
    // still open when the budget runs out get fewer children, or an empty array.
    for (int i = 0; i < 6 && budget > 0; ++i)
      children.emplace_back(entry(--budget, depth + 1, budget));
    d.emplace("IORegistryEntryChildren", std::move(children));
  }
  return d;
}

Value registryAnswer() {
  // The entry count that reaches the target is not known beforehand, so the tree is rebuilt about
  // 10 percent larger, 1000, 1100, 1210 and so on, until its XML is at least 5 MiB.
  for (int entries = 1000;; entries += entries / 10) {
    Array roots;
    int budget = entries;
    while (budget > 0) roots.emplace_back(entry(--budget, 0, budget));
    Value v(Dictionary{
        {"Diagnostics",
         Dictionary{{"IORegistry", Dictionary{{"IORegistryEntryChildren", std::move(roots)}}}}},
        {"Status", "Success"}});
    if (encodeXML(v)->size() >= kTargetXmlBytes) return v;
  }
}

const Value& answer() {
  // Building takes several trial encodings, so the result is kept and the benchmarks share one
  // tree.
  static const Value v = registryAnswer();
  return v;
}

// The encode argument chooses the input format, which Decode is not told. Encoding happens once,
// before the loop.
void decode(benchmark::State& state, Result<Bytes> (*encode)(const Value&)) {
  const Bytes bytes = *encode(answer());
  for (auto _ : state) {
    auto v = Decode(bytes);
    if (!v) state.SkipWithError(v.error().text().c_str());
    benchmark::DoNotOptimize(v);
  }
  // The rate counts encoded bytes, and the same tree has a different size in each format, so
  // compare times rather than rates between XML and binary.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["document_bytes"] = static_cast<double>(bytes.size());
}

void encode(benchmark::State& state, Result<Bytes> (*encode)(const Value&)) {
  std::size_t size = 0;
  for (auto _ : state) {
    auto out = encode(answer());
    // The size is known after encoding; the tree does not change, so the last size stands for the
    // whole run.
    size = out->size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["document_bytes"] = static_cast<double>(size);
}

BENCHMARK_CAPTURE(decode, xml, &encodeXML)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, binary, &encodeBinary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encode, xml, &encodeXML)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encode, binary, &encodeBinary)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velkaro::plistx
