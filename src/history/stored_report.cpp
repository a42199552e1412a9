#include "history/stored_report.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "history/legacy_marks.h"
#include "history/stored_json.h"

namespace velkaro::history {
namespace {

using stored::flag;
using stored::integer;
using stored::json;
using stored::member;
using stored::real;
using stored::status;
using stored::str;

// Calls `each` for every object of the array `key`; null (the writer's empty list) and any other
// type give none.
template <typename Each>
void objects(const json& j, const char* key, Each each) {
  const json& v = member(j, key);
  if (!v.is_array()) return;
  for (const json& item : v)
    if (item.is_object()) each(item);
}

// Items that are not strings are dropped, so the result can be shorter than the array; the order
// is kept. The type test has to come first, because get<std::string>() throws on any other type.
std::vector<std::string> strings(const json& j, const char* key) {
  std::vector<std::string> out;
  const json& v = member(j, key);
  if (!v.is_array()) return out;
  for (const json& item : v)
    if (item.is_string()) out.push_back(item.get<std::string>());
  return out;
}

std::vector<inspect::Field> fields(const json& j, const char* key) {
  std::vector<inspect::Field> out;
  // An object item gives one field even when its label or value is missing, so a half-damaged
  // entry still shows.
  objects(j, key, [&](const json& f) { out.push_back({str(f, "Label"), str(f, "Value")}); });
  return out;
}

// The UTC form the JSON writes battery dates in (2024-03-17T10:20:30Z, fractions ignored); the
// writer's zero time and anything else that does not read give none. sscanf because g++ 12 has
// no std::chrono::parse.
std::optional<inspect::TimePoint> utcTime(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // All six numbers must be read, so a bare date, or the empty text of a missing member, gives
  // none. Matching ends after the seconds, which is how both the fraction and the closing Z pass.
  // The widths in the format also keep each number small enough for an int.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) != 6)
    return std::nullopt;
  // The clock counts nanoseconds from 1970 in 64 bits, which holds the years 1678 to 2261 only;
  // no phone's date lies outside them, and converting one that does would overflow.
  if (y < 1700 || y > 2200) return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year(y), std::chrono::month(unsigned(mo)),
                                        std::chrono::day(unsigned(d))};
  // sscanf checks digits, not the calendar: 2023-02-30 or a month 13 gets this far. ok() refuses
  // them, leap years included, before the date becomes a count of days.
  if (!day.ok()) return std::nullopt;
  // The parts add up from 1970: 2024-03-17T10:20:30 is day 19799 plus 37230 seconds.
  return std::chrono::sys_days(day) + std::chrono::hours(h) + std::chrono::minutes(mi) +
         std::chrono::seconds(s);
}

std::optional<inspect::Battery> battery(const json& doc) {
  const json& b = member(doc, "Battery");
  if (!b.is_object()) return std::nullopt;
  return stored::batteryOf(b, [](const json& j, const char* key) { return utcTime(str(j, key)); });
}

}  // namespace

Result<inspect::Report> storedReport(const Inspection& row) {
  auto parsed = stored::parse(row.report);
  if (!parsed || !parsed->is_object())
    return fail(fmt::format("stored inspection {} holds no readable report", row.id));
  const json& doc = *parsed;
  inspect::Report r;
  r.Lang = str(doc, "Lang");
  // The row's time is the report's own, to the millisecond; the JSON's is to the second. A time
  // the clock cannot hold (a changed row) would overflow.
  constexpr std::int64_t kClockLimitMs = 9'000'000'000'000;  // about the year 2255
  if (row.timeMs < -kClockLimitMs || row.timeMs > kClockLimitMs)
    return fail(fmt::format("stored inspection {} holds an impossible time", row.id));
  r.Time = inspect::TimePoint(std::chrono::milliseconds(row.timeMs));
  r.UDID = str(doc, "UDID");
  const json& s = member(doc, "Summary");
  if (s.is_object())
    r.Summary = {str(s, "DeviceName"),  str(s, "Marketing"), str(s, "ProductType"),
                 str(s, "Capacity"),    str(s, "Color"),     str(s, "ColorName"),
                 str(s, "ColorHex"),    str(s, "IOS"),       str(s, "Region"),
                 str(s, "ModelNumber"), str(s, "Serial"),    str(s, "IMEI")};
  objects(doc, "Sections", [&](const json& x) {
    r.Sections.push_back({str(x, "Title"), str(x, "Note"), fields(x, "Fields")});
  });
  r.Battery = battery(doc);
  objects(doc, "Apps", [&](const json& a) {
    r.Apps.push_back(
        {str(a, "BundleID"), str(a, "Name"), str(a, "Version"), str(a, "Type"), str(a, "Reason")});
  });
  r.AppCount = integer(doc, "AppCount");
  objects(doc, "Profiles", [&](const json& p) {
    r.Profiles.push_back(
        {str(p, "Identifier"), str(p, "Name"), str(p, "Organization"), flag(p, "MDM")});
  });
  r.Manual = strings(doc, "Manual");
  r.Errors = strings(doc, "Errors");
  objects(doc, "Raw", [&](const json& g) {
    r.Raw.push_back({str(g, "Source"), fields(g, "Items")});
  });
  objects(doc, "Checks", [&](const json& c) {
    inspect::Check check;
    check.Category = str(c, "Category");
    check.Title = str(c, "Title");
    check.Value = str(c, "Value");
    check.Status = status(str(c, "Status"));
    check.Detail = str(c, "Detail");
    r.Checks.push_back(std::move(check));
  });
  // The report JSON holds identifiers without their marks: they come from the row's own keys.
  deriveMarks(r);
  return r;
}

}  // namespace velkaro::history
