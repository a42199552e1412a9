#include "services/analytics.h"

#include <algorithm>

#include "plistx/utf.h"
#include "services/afc.h"
#include "services/analytics_log.h"
#include "services/crash_mover.h"
#include "services/errors.h"
#include "services/panic_log.h"

namespace velkaro::services {
namespace {

constexpr std::string_view kFolders[] = {"/", "/Analytics", "/Retired"};

// A panic log by name; only the few that are read are asked for their information.
struct PanicName {
  std::string path;
  std::optional<std::chrono::system_clock::time_point> date;  // from the name
};

struct Candidate {
  std::string path;
  std::chrono::system_clock::time_point date;
  std::uint64_t size = 0;
  std::size_t found = 0;  // position in the walk over the folders
};

std::string joinPath(std::string_view folder, std::string_view name) {
  if (folder.ends_with('/')) folder.remove_suffix(1);
  return std::string(folder) + "/" + std::string(name);
}

// Remembers the error of the operation that broke the conduit, if one did.
struct BreakWatch {
  AFC& afc;
  std::optional<Error> err;
  void note(const Error& e) {
    if (afc.Broken() && !err) err = e;
  }
};

std::vector<Candidate> findCandidates(BreakWatch& watch, AnalyticsScan& scan,
                                      std::vector<PanicName>& panics, bool& listed) {
  AFC& afc = watch.afc;
  std::vector<Candidate> found;
  for (std::string_view folder : kFolders) {
    auto names = afc.ReadDir(folder);
    if (!names) {
      watch.note(names.error());
      continue;
    }
    listed = true;
    std::sort(names->begin(), names->end());
    const std::string key(folder);
    scan.Total[key] = static_cast<std::int64_t>(names->size());
    const std::size_t kept = std::min(names->size(), kListingKept);
    scan.Listing[key].assign(names->begin(), names->begin() + static_cast<std::ptrdiff_t>(kept));
    for (const std::string& name : *names) {
      if (isPanicLog(name)) {
        panics.push_back({joinPath(folder, name), logDate(name)});
        continue;
      }
      if (!isAnalyticsLog(name)) continue;
      std::string path = joinPath(folder, name);
      auto info = afc.Stat(path);
      if (!info) watch.note(info.error());
      if (!info || info->IsDir) continue;
      found.push_back(
          {std::move(path), logDate(name).value_or(info->Modified), info->Size, found.size()});
    }
  }
  scan.PanicLogs = static_cast<std::int64_t>(panics.size());
  return found;
}

// The newest panic logs by the dates in their names (undated names last, in name order), each
// read up to the limit: a larger file still gives its header and panic string, which come first.
// A log that cannot be read or parsed is recorded and the walk goes on.
std::vector<PanicLog> readPanics(BreakWatch& watch, std::vector<PanicName> names) {
  std::sort(names.begin(), names.end(), [](const PanicName& a, const PanicName& b) {
    if (a.date.has_value() != b.date.has_value()) return a.date.has_value();
    return a.date && *a.date != *b.date ? *a.date > *b.date : a.path < b.path;
  });
  if (names.size() > kMaxPanicLogsRead) names.resize(kMaxPanicLogsRead);
  std::vector<PanicLog> out;
  for (PanicName& n : names) {
    if (watch.err) break;
    PanicLog log{
        .File = std::move(n.path), .Date = n.date, .Fields = std::nullopt, .Err = std::nullopt};
    if (!log.Date) {
      auto info = watch.afc.Stat(log.File);
      if (info) log.Date = info->Modified;
      if (!info) watch.note(info.error());
    }
    auto contents = watch.afc.ReadFile(log.File, kPanicLogReadLimit);
    if (!contents) {
      watch.note(contents.error());
      log.Err = contents.error();
    } else if (auto fields = ParsePanicLog(*contents); !fields) {
      log.Err = fields.error();
    } else {
      if (fields->Time) log.Date = fields->Time;
      log.Fields = std::move(*fields);
    }
    // The name was needed as the phone spelt it to read the file; shown, it is the phone's text.
    std::string shown;
    plistx::appendWithoutMarkRange(shown, log.File);
    log.File = std::move(shown);
    out.push_back(std::move(log));
  }
  return out;
}

void readBattery(BreakWatch& watch, std::vector<Candidate> candidates, AnalyticsResult& out) {
  // A conduit that broke (time-out, garbage) says nothing about the logs; its error is the
  // honest answer, not "no logs" or "no records".
  auto brokenOr = [&](const ErrorKind& kind) { return watch.err ? *watch.err : Error(kind); };
  if (candidates.empty()) {
    out.Err = brokenOr(ErrNoAnalytics);
    return;
  }
  // Newest first; equal dates keep the order in which the folders listed them.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.date != b.date ? a.date > b.date : a.found < b.found;
  });

  for (const Candidate& c : candidates) {
    if (out.Scan.Read.size() >= kMaxLogsRead) break;
    if (c.size > kMaxLogSize) continue;
    out.Scan.Read.push_back(c.path);
    auto contents = watch.afc.ReadFile(c.path, kMaxLogSize);
    if (!contents) {
      watch.note(contents.error());
      // A broken conduit fails every later read without asking the device, so the walk ends
      // here and the search record lists only the logs that were really asked for.
      if (watch.err) break;
      continue;
    }
    auto values = ParseAnalyticsBattery(*contents);
    if (values.contains("MaximumCapacityPercent") || values.contains("CycleCount")) {
      out.Battery = AnalyticsBattery{c.path, c.date, std::move(values)};
      return;
    }
  }
  out.Err = brokenOr(ErrNoBatteryRecords);
}

}  // namespace

AnalyticsResult ReadAnalyticsBattery(ServiceHost& host) {
  AnalyticsResult out;
  auto moved = MoveCrashReports(host);
  if (!moved) out.Scan.MoveErr = moved.error().text();

  auto stream = host.OpenService(kCrashCopyService);
  if (!stream) {
    out.Err = moved ? stream.error()
                    : Error::compose(moved.error().text() + "; " + stream.error().text(),
                                     {moved.error(), stream.error()});
    return out;
  }
  AFC afc = NewAFC(std::move(*stream));

  BreakWatch watch{afc, std::nullopt};
  std::vector<PanicName> panicNames;
  std::vector<Candidate> candidates = findCandidates(watch, out.Scan, panicNames, out.PanicsListed);
  readBattery(watch, std::move(candidates), out);
  // Read after the battery records, so the conduit's known order of exchanges stays as it was.
  out.Panics = readPanics(watch, std::move(panicNames));
  return out;
}

AnalyticsResult ReadAnalyticsBattery(lockdown::Client& client) {
  LockdownHost host(client);
  return ReadAnalyticsBattery(host);
}

}  // namespace velkaro::services
