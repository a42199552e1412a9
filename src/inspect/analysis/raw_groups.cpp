#include "inspect/analysis/raw_groups.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "inspect/record/error_text.h"
#include "inspect/record/format_value.h"
#include "inspect/record/report_time.h"
#include "locales/messages.h"

namespace velkaro::inspect {
namespace {

constexpr std::string_view kIORegistry = "IORegistry · ";

void addDictionary(std::vector<RawGroup>& out, std::string source, const plistx::Dictionary* d) {
  if (d == nullptr || d->empty()) return;
  RawGroup g{.Source = std::move(source)};
  g.Items.reserve(d->size());
  // The dictionary is sorted by key already.
  for (const auto& [key, value] : *d) g.Items.push_back({key, FormatMarked(key, value)});
  out.push_back(std::move(g));
}

template <typename T>
const T* ptr(const std::optional<T>& o) {
  return o ? &*o : nullptr;
}

void sortItems(RawGroup& g) { std::ranges::sort(g.Items, {}, &Field::Label); }

std::string joined(const std::vector<std::string>& names) {
  return fmt::format("{}", fmt::join(names, ", "));
}

void analyticsBattery(std::vector<RawGroup>& out, const locales::Messages& m,
                      const services::AnalyticsBattery& a) {
  RawGroup g{.Source = m.RawAnalyticsBattery()};
  g.Items.push_back({m.RawFile(), a.File});
  g.Items.push_back({m.RawDate(), rfc3339(a.Date)});
  for (const auto& [name, value] : a.Values)
    g.Items.push_back({"last_value_" + name, std::to_string(value)});
  sortItems(g);
  out.push_back(std::move(g));
}

void analyticsSearch(std::vector<RawGroup>& out, const locales::Messages& m, std::string_view lang,
                     const services::AnalyticsScan& scan, const std::optional<Error>& err) {
  RawGroup g{.Source = m.RawAnalyticsSearch()};
  if (!scan.MoveErr.empty()) g.Items.push_back({"(crashreportmover)", scan.MoveErr});
  for (const auto& [dir, names] : scan.Listing) {
    const auto total = scan.Total.find(dir);
    const std::int64_t count =
        total == scan.Total.end() ? static_cast<std::int64_t>(names.size()) : total->second;
    g.Items.push_back({m.RawDirectory(dir), m.RawDirectoryEntries(count, joined(names))});
  }
  if (!scan.Read.empty()) g.Items.push_back({m.RawRead(), joined(scan.Read)});
  if (err) g.Items.push_back({m.RawResult(), ErrorText(lang, *err)});
  sortItems(g);
  out.push_back(std::move(g));
}

// What the panic-log search listed and read: each log's date, build, product and first line, or
// why it could not be read.
void panicSearch(std::vector<RawGroup>& out, const locales::Messages& m, std::string_view lang,
                 const std::vector<services::PanicLog>& logs, std::int64_t listed) {
  RawGroup g{.Source = m.RawPanicLogs()};
  g.Items.push_back({m.RawPanicListed(), std::to_string(listed)});
  for (const auto& log : logs) {
    if (!log.Fields) {
      g.Items.push_back({log.File, log.Err ? ErrorText(lang, *log.Err) : std::string()});
      continue;
    }
    std::vector<std::string> parts{rfc3339(log.Date), log.Fields->Build, log.Fields->Product};
    if (!log.Fields->Lines.empty()) parts.push_back(log.Fields->Lines.front());
    std::erase(parts, std::string());
    g.Items.push_back({log.File, fmt::format("{}", fmt::join(parts, " · "))});
  }
  out.push_back(std::move(g));
}

}  // namespace

std::vector<RawGroup> buildRaw(std::string_view lang, const RawData& raw) {
  const auto m = locales::In(lang);
  std::vector<RawGroup> out;
  addDictionary(out, "lockdown", &raw.Root);
  for (const auto& [name, domain] : raw.Domains) addDictionary(out, name, &domain);
  addDictionary(out, fmt::format("{}{}", kIORegistry, m.RawBattery()), ptr(raw.BatteryReg));
  addDictionary(out, fmt::format("{}{}", kIORegistry, m.RawPlatform()), ptr(raw.PlatformReg));
  addDictionary(out, "MobileGestalt", ptr(raw.Gestalt));
  if (raw.SysCfg && !raw.SysCfg->empty()) {
    RawGroup g{.Source = "SysCfg"};
    for (const auto& [tag, value] : *raw.SysCfg)
      g.Items.push_back({tag, FormatMarked(tag, plistx::Value(value))});
    out.push_back(std::move(g));
  }
  addDictionary(out, "diagnostics · All", ptr(raw.DiagAll));
  for (const auto& [name, record] : raw.Parts)
    addDictionary(out, fmt::format("{}{}", kIORegistry, m.RawPart(name)), &record);
  if (raw.Analytics) analyticsBattery(out, m, *raw.Analytics);
  if (raw.AnalyticsScan) analyticsSearch(out, m, lang, *raw.AnalyticsScan, raw.AnalyticsErr);
  if (raw.Panics)
    panicSearch(out, m, lang, *raw.Panics, raw.AnalyticsScan ? raw.AnalyticsScan->PanicLogs : 0);
  if (raw.MC) {
    addDictionary(out, m.RawMCCloud(), ptr(raw.MC->Cloud));
    addDictionary(out, m.RawMCProfiles(), &raw.MC->RawProfiles);
  }
  return out;
}

}  // namespace velkaro::inspect
