// Cost of one catalogue lookup once its caches are warm: a message without arguments, one with
// a number argument and one with a plural, in each language.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "locales/catalogue.h"
#include "locales/embedded.h"
#include "locales/locales.h"

namespace {

using velkaro::locales::In;

const char* const kLangs[] = {"en", "de", "zh-Hans"};

void BM_NoArguments(benchmark::State& state) {
  const auto m = In(kLangs[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(m.StatusPass());
}
BENCHMARK(BM_NoArguments)->DenseRange(0, 2);

void BM_Number(benchmark::State& state) {
  const auto m = In(kLangs[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(m.ValueCelsius(29.95));
}
BENCHMARK(BM_Number)->DenseRange(0, 2);

void BM_Plural(benchmark::State& state) {
  const auto m = In(kLangs[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(m.ProfileCount(3));
}
BENCHMARK(BM_Plural)->DenseRange(0, 2);

// First lookup in a language: making the catalogue of the compiled-in files, parsing the
// language's file and compiling one message (the start-up cost of the command line).
void BM_FirstLookup(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<velkaro::locales::CatalogueFile> files;
    for (const auto& f : velkaro::locales::EmbeddedCatalogueFiles())
      files.push_back({std::string(f.name.substr(0, f.name.size() - 5)), std::string(f.content)});
    auto c = velkaro::locales::Catalogue::Create(std::move(files));
    benchmark::DoNotOptimize((*c)->Format(kLangs[state.range(0)], "statusPass"));
  }
}
BENCHMARK(BM_FirstLookup)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
