// Fills a history with N stored inspections of one report JSON (10 per phone) and prints what the
// history's goals name: the time to store one more, to list one phone's history, and the bytes
// stored per inspection. `-compare` end to end is timed by history_bench.sh around the program
// itself. Usage: velkaro_bench_history_fill REPORT.json HISTORY-FILE-OR-URL [N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "history/open_store.h"

using namespace velkaro::history;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Ten inspections of each phone, as a shop that sees its phones again.
int phones = 10000;

Inspection inspection(const std::string& report, int n) {
  Inspection i;
  i.timeMs = 1'700'000'000'000 + static_cast<std::int64_t>(n) * 60'000;
  i.udid = "00008030-" + std::to_string(100000 + n % phones);
  i.serial = "F2L" + std::to_string(100000 + n % phones);
  i.imei = "3539471" + std::to_string(10000000 + n % phones);
  i.deviceName = "Phone " + std::to_string(n % phones);
  i.model = "iPhone 11";
  i.ios = "17.3.1 (21D61)";
  i.verdict = velkaro::inspect::Status::Warn;
  i.verdictText = "Some items need attention";
  i.firstIssue = "Battery vs. factory record Inconsistent";
  i.lang = "en";
  i.report = report;
  return i;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s REPORT.json HISTORY [N]\n", argv[0]);
    return 2;
  }
  std::stringstream text;
  text << std::ifstream(argv[1]).rdbuf();
  const std::string report = text.str();
  const int n = argc > 3 ? std::stoi(argv[3]) : 100000;
  phones = std::max(1, n / 10);
  const std::string where = argv[2];
  Location loc{
      .kind = where.starts_with("postgres") ? Location::Kind::Postgres : Location::Kind::File,
      .file = where,
      .url = where};
  auto store = openStore(loc);
  if (!store || !*store) {
    std::fprintf(stderr, "%s\n", store ? "off" : store.error().text().c_str());
    return 1;
  }
  Store& s = **store;
  const auto fillStart = Clock::now();
  for (int i = 0; i < n; ++i)
    if (auto r = s.add(inspection(report, i)); !r) {
      std::fprintf(stderr, "%s\n", r.error().text().c_str());
      return 1;
    }
  const double fill = ms(Clock::now() - fillStart);
  std::vector<double> adds, lists;
  for (int i = 0; i < 50; ++i) {
    auto t = Clock::now();
    (void)s.add(inspection(report, n + i));
    adds.push_back(ms(Clock::now() - t));
    t = Clock::now();
    auto rows = s.list({.udid = inspection(report, i * 37).udid}, 0, false);
    lists.push_back(ms(Clock::now() - t));
    if (!rows || rows->empty()) return 1;
  }
  std::printf("stored inspections: %d (filled in %.1f s, %.2f ms each)\n", n + 50, fill / 1000,
              fill / n);
  std::printf("store one: median %.2f ms\n", median(adds));
  std::printf("list one phone's history (%d inspections): median %.2f ms\n", n / phones,
              median(lists));
  std::printf("report JSON: %zu bytes\n", report.size());
  return 0;
}
