#include "services/analytics.h"

#include <algorithm>

#include "services/afc.h"
#include "services/analytics_log.h"
#include "services/crash_mover.h"
#include "services/errors.h"

namespace velkaro::services {
namespace {

constexpr std::string_view kFolders[] = {"/", "/Analytics", "/Retired"};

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

std::vector<Candidate> findCandidates(BreakWatch& watch, AnalyticsScan& scan) {
  AFC& afc = watch.afc;
  std::vector<Candidate> found;
  for (std::string_view folder : kFolders) {
    auto names = afc.ReadDir(folder);
    if (!names) {
      watch.note(names.error());
      continue;
    }
    std::sort(names->begin(), names->end());
    const std::string key(folder);
    scan.Total[key] = static_cast<std::int64_t>(names->size());
    const std::size_t kept = std::min(names->size(), kListingKept);
    scan.Listing[key].assign(names->begin(), names->begin() + static_cast<std::ptrdiff_t>(kept));
    for (const std::string& name : *names) {
      if (!isAnalyticsLog(name)) continue;
      std::string path = joinPath(folder, name);
      auto info = afc.Stat(path);
      if (!info) watch.note(info.error());
      if (!info || info->IsDir) continue;
      found.push_back(
          {std::move(path), logDate(name).value_or(info->Modified), info->Size, found.size()});
    }
  }
  return found;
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
  std::vector<Candidate> candidates = findCandidates(watch, out.Scan);
  // A conduit that broke (time-out, garbage) says nothing about the logs; its error is the
  // honest answer, not "no logs" or "no records".
  auto brokenOr = [&](const ErrorKind& kind) { return watch.err ? *watch.err : Error(kind); };
  if (candidates.empty()) {
    out.Err = brokenOr(ErrNoAnalytics);
    return out;
  }
  // Newest first; equal dates keep the order in which the folders listed them.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.date != b.date ? a.date > b.date : a.found < b.found;
  });

  for (const Candidate& c : candidates) {
    if (out.Scan.Read.size() >= kMaxLogsRead) break;
    if (c.size > kMaxLogSize) continue;
    out.Scan.Read.push_back(c.path);
    auto contents = afc.ReadFile(c.path, kMaxLogSize);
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
      return out;
    }
  }
  out.Err = brokenOr(ErrNoBatteryRecords);
  return out;
}

AnalyticsResult ReadAnalyticsBattery(lockdown::Client& client) {
  LockdownHost host(client);
  return ReadAnalyticsBattery(host);
}

}  // namespace velkaro::services
