// What the device package's operations cost against the in-process simulator over its Unix
// socket: Open (pair record from the multiplexer, lockdown connection, StartSession with the TLS
// handshake, and Close with StopSession), ReadBasic (four values without a session), and one
// whole pairing of a phone that trusts at once (two RSA-2048 keys and three certificates).
// Each is run 20 times; the median is the figure to quote.
#include <benchmark/benchmark.h>

#include "device/basic.h"
#include "device/open.h"
#include "device/pair.h"
#include "devsim/client_settings.h"
#include "devsim/sample_phones.h"
#include "usbmux/settings.h"

namespace velkaro {
namespace {

constexpr const char* kAnna = devsim::kAnna.udid;
constexpr std::int64_t kAnnaID = devsim::kAnna.deviceID;
constexpr int kRuns = 20;

std::unique_ptr<devsim::Harness> startSimulator(benchmark::State& state) {
  auto h = devsim::Harness::start();
  if (!h) {
    state.SkipWithError(h.error().text().c_str());
    return nullptr;
  }
  return std::move(*h);
}

void BM_Open(benchmark::State& state) {
  auto sim = startSimulator(state);
  if (!sim) return;
  const usbmux::Settings mux = devsim::clientOf(*sim);
  lockdown::Pairing pairing;
  if (auto paired = device::Pair(mux, kAnnaID, kAnna, "USB", &pairing); !paired) {
    state.SkipWithError(paired.error().text().c_str());
    return;
  }
  for (auto _ : state) {
    auto client = device::Open(mux, kAnnaID, kAnna, "USB");
    if (!client) {
      state.SkipWithError(client.error().text().c_str());
      return;
    }
    (void)(*client)->Close();
  }
}
BENCHMARK(BM_Open)->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);

void BM_ReadBasic(benchmark::State& state) {
  auto sim = startSimulator(state);
  if (!sim) return;
  const usbmux::Settings mux = devsim::clientOf(*sim);
  for (auto _ : state) {
    auto basic = device::ReadBasic(mux, kAnnaID, kAnna, "USB");
    if (!basic) {
      state.SkipWithError(basic.error().text().c_str());
      return;
    }
    benchmark::DoNotOptimize(basic->DeviceName);
  }
}
BENCHMARK(BM_ReadBasic)->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);

void BM_PairTrustingPhone(benchmark::State& state) {
  auto sim = startSimulator(state);
  if (!sim) return;
  const usbmux::Settings mux = devsim::clientOf(*sim);
  for (auto _ : state) {
    lockdown::Pairing pairing;  // a new pairing each time: the identity is made anew
    if (auto paired = device::Pair(mux, kAnnaID, kAnna, "USB", &pairing); !paired) {
      state.SkipWithError(paired.error().text().c_str());
      return;
    }
  }
}
BENCHMARK(BM_PairTrustingPhone)->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velkaro
