// The window's list of one phone's stored inspections: fills a history with N copies of one
// stored inspection of that phone and prints the median time the list takes to read, with each
// document read for its first issue in every language, beside the time of the columns alone.
// Usage: velkaro_bench_history_list HISTORY-FILE UDID [N] [RUNS]   (history_list_bench.sh)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/controller/history_work.h"
#include "history/open_store.h"

using namespace velkaro;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <typename Run>
double medianOf(int runs, Run run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    run();
    times.push_back(ms(Clock::now() - start));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s HISTORY UDID [N] [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string file = argv[1];
  const history::Filter phone{.udid = argv[2]};
  const std::size_t n = argc > 3 ? std::stoul(argv[3]) : 50;
  const int runs = argc > 4 ? std::stoi(argv[4]) : 21;
  auto store =
      history::openStore({history::Location::Kind::File, file, {}}, history::Access::Write);
  if (!store || !*store) {
    std::fprintf(stderr, "%s\n", store ? "off" : store.error().text().c_str());
    return 1;
  }
  auto first = (*store)->list(phone, 1, true);
  if (!first || first->empty()) {
    std::fprintf(stderr, "no stored inspection of %s\n", argv[2]);
    return 1;
  }
  history::Inspection row = first->front();
  for (std::size_t have = 1; have < n; ++have) {
    row.timeMs += 60'000;
    if (auto added = (*store)->add(row); !added) {
      std::fprintf(stderr, "%s\n", added.error().text().c_str());
      return 1;
    }
  }
  const history::Env env = [&](std::string_view name) -> std::optional<std::string> {
    if (name == "VELKARO_HISTORY") return file;
    return std::nullopt;
  };
  std::size_t listed = 0;
  const double list = medianOf(runs, [&] {
    auto rows = gui::listInspections(env, phone);
    listed = rows ? rows->size() : 0;
  });
  const double columns = medianOf(runs, [&] {
    auto reading = history::openStore({history::Location::Kind::File, file, {}});
    if (reading && *reading) (void)(*reading)->list(phone, 0, false);
  });
  const double documents = medianOf(runs, [&] {
    auto reading = history::openStore({history::Location::Kind::File, file, {}});
    if (reading && *reading) (void)(*reading)->list(phone, 0, true);
  });
  std::printf("stored document: %zu bytes\n", first->front().report.size());
  std::printf(
      "the window's list of %zu inspections: median %.1f ms (the columns alone %.1f ms, with the "
      "documents unparsed %.1f ms), %d runs\n",
      listed, list, columns, documents, runs);
  return listed == n ? 0 : 1;
}
