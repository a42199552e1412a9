// The whole full collection run against the in-process simulator with 2 ms added to every
// exchange, as over a USB cable: wall time against the latency floor (exchanges x 2 ms), and
// the CPU time of the run's own thread (client_cpu_ms) beside that of the simulator's threads
// (sim_cpu_ms). The run without added latency (argument 0) shows the cost beyond the waits.
// Counters: exchanges, floor_ms, wall_ms, ratio (wall / floor), client_cpu_ms, sim_cpu_ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>

#include "device/open.h"
#include "device/pair.h"
#include "devsim/client_settings.h"
#include "devsim/sample_phones.h"
#include "inspect/collect/collect.h"
#include "usbmux/settings.h"

namespace velkaro {
namespace {

constexpr const char* kAnna = devsim::kAnna.udid;
constexpr std::int64_t kAnnaID = devsim::kAnna.deviceID;

double cpuSeconds(clockid_t clock) {
  timespec ts{};
  ::clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_CollectWithLatency(benchmark::State& state) {
  auto h = devsim::Harness::start();
  if (!h) {
    state.SkipWithError(h.error().text().c_str());
    return;
  }
  auto& sim = (*h)->sim();
  const usbmux::Settings mux = devsim::clientOf(**h);
  lockdown::Pairing pairing;
  if (auto paired = device::Pair(mux, kAnnaID, kAnna, "USB", &pairing); !paired) {
    state.SkipWithError(paired.error().text().c_str());
    return;
  }
  const std::chrono::milliseconds latency{state.range(0)};
  sim.setLatency(latency);
  const inspect::Opener open = [&mux] { return device::Open(mux, kAnnaID, kAnna, "USB"); };

  double wall = 0, cpu = 0, processCPU = 0, exchanges = 0;
  for (auto _ : state) {
    sim.resetExchanges();
    const double cpuStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    auto record = inspect::Collect(open, nullptr);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    processCPU += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    exchanges += static_cast<double>(sim.exchangeCount());
    if (!record) {
      state.SkipWithError(record.error().text().c_str());
      return;
    }
    benchmark::DoNotOptimize(record);
  }
  const double runs = static_cast<double>(state.iterations());
  const double floor = exchanges / runs * std::chrono::duration<double>(latency).count();
  state.counters["exchanges"] = exchanges / runs;
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["wall_ms"] = wall / runs * 1e3;
  if (floor > 0) state.counters["ratio"] = wall / runs / floor;
  state.counters["client_cpu_ms"] = cpu / runs * 1e3;
  state.counters["sim_cpu_ms"] = (processCPU - cpu) / runs * 1e3;
}
BENCHMARK(BM_CollectWithLatency)
    ->Arg(2)
    ->Arg(0)
    ->Iterations(10)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velkaro
