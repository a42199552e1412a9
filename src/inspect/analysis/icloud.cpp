#include "inspect/analysis/icloud.h"

#include <algorithm>
#include <cmath>

#include "inspect/analysis/accessors.h"
#include "locales/messages.h"
#include "plistx/plist.h"

namespace velkaro::inspect {
namespace {

constexpr std::string_view kDataSync = "com.apple.mobile.data_sync";
constexpr std::string_view kBackup = "com.apple.mobile.backup";

// Seconds after 2001-01-01 as a point in time; none for values the clock cannot hold, which a
// damaged or hostile device may send.
std::optional<TimePoint> since2001(double seconds) {
  constexpr double kUnixTo2001 = 978307200.0;
  constexpr double kLimit = 9.0e9;  // seconds either side of 1970 the nanosecond clock can hold
  const double unix = seconds + kUnixTo2001;
  if (!std::isfinite(unix) || std::fabs(unix) > kLimit) return std::nullopt;
  return TimePoint(
      std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(unix)));
}

std::optional<TimePoint> lastBackup(const plistx::Value* v) {
  if (v == nullptr) return std::nullopt;
  if (const auto* d = v->get<plistx::Date>()) return since2001(d->secondsSince2001);
  if (const auto* r = v->get<double>()) {
    const double whole = std::trunc(*r);
    return whole > 0 ? since2001(whole) : std::nullopt;
  }
  if (const auto* i = v->get<std::int64_t>())
    return *i > 0 ? since2001(static_cast<double>(*i)) : std::nullopt;
  if (const auto* u = v->get<std::uint64_t>())
    return *u > 0 ? since2001(static_cast<double>(*u)) : std::nullopt;
  return std::nullopt;
}

SyncClass syncClass(const Values& v, std::string_view key, std::string name) {
  SyncClass c{.Name = std::move(name)};
  const plistx::Value* entry = v.domain(kDataSync, key);
  const plistx::Dictionary* d = entry ? plistx::Dict(*entry) : nullptr;
  if (d == nullptr) return c;
  c.Known = true;
  const plistx::Value* sources = plistx::find(*d, "Sources");
  if (const auto* list = sources ? sources->get<plistx::Array>() : nullptr)
    c.On = std::ranges::any_of(*list, [](const plistx::Value& s) {
      return s.get<std::string>() && *s.get<std::string>() == "iCloud";
    });
  return c;
}

}  // namespace

bool ICloud::On() const {
  return Backup || std::ranges::any_of(Classes, [](const SyncClass& c) { return c.On; });
}

std::optional<ICloud> parseICloud(std::string_view lang, const RawData& raw) {
  const Values v(raw);
  const auto m = locales::In(lang);
  ICloud c;
  c.Classes = {syncClass(v, "Contacts", m.ICloudContacts()),
               syncClass(v, "Calendars", m.ICloudCalendars()),
               syncClass(v, "Bookmarks", m.ICloudSafari()), syncClass(v, "Notes", m.ICloudNotes())};
  if (auto on = boolean(v.domain(kBackup, "CloudBackupEnabled"))) {
    c.Backup = *on;
    c.HasBackup = true;
  }
  c.LastBackup = lastBackup(v.domain(kBackup, "LastCloudBackupDate"));
  const bool anyKnown = std::ranges::any_of(c.Classes, [](const SyncClass& s) { return s.Known; });
  if (!anyKnown && !c.HasBackup) return std::nullopt;
  return c;
}

}  // namespace velkaro::inspect
