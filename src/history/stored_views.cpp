#include "history/stored_views.h"

#include "history/stored_json.h"
#include "inspect/report/json_writer.h"

namespace velkaro::history {
namespace {

using inspect::JsonWriter;
using stored::flag;
using stored::integer;
using stored::json;
using stored::member;
using stored::real;
using stored::str;

void put(JsonWriter& w, std::string_view name, std::string_view value) { w.member(name, value); }

void put(JsonWriter& w, std::string_view name, std::int64_t value) { w.member(name, value); }

void put(JsonWriter& w, std::string_view name, bool value) { w.member(name, value); }

void put(JsonWriter& w, std::string_view name, double value) { w.member(name, value); }

// A time as its clock's own count, so that it reads back to the tick.
void put(JsonWriter& w, std::string_view name, const std::optional<inspect::TimePoint>& t) {
  w.key(name);
  if (t)
    w.integer(t->time_since_epoch().count());
  else
    w.null();
}

template <typename T, typename One>
void putList(JsonWriter& w, std::string_view name, const std::vector<T>& items, One one) {
  w.key(name);
  w.beginArray();
  for (const T& item : items) one(item);
  w.endArray();
}

void putFields(JsonWriter& w, std::string_view name, const std::vector<inspect::Field>& fields) {
  putList(w, name, fields, [&](const inspect::Field& f) {
    w.beginArray();
    w.string(f.Label);
    w.string(f.Value);
    w.endArray();
  });
}

void putReading(JsonWriter& w, std::string_view name, const inspect::Reading& r) {
  w.key(name);
  w.beginObject();
  put(w, "Value", r.Value);
  put(w, "Date", r.Date);
  put(w, "ID", r.ID);
  w.endObject();
}

bool sameItems(const inspect::RawGroup& a, const inspect::RawGroup& b) {
  if (a.Items.size() != b.Items.size()) return false;
  for (std::size_t i = 0; i < a.Items.size(); ++i)
    if (a.Items[i].Label != b.Items[i].Label || a.Items[i].Value != b.Items[i].Value) return false;
  return true;
}

void putBattery(JsonWriter& w, const inspect::Battery& b) {
  w.beginObject();
  put(w, "Present", b.Present);
  put(w, "DesignCapacity", b.DesignCapacity);
  put(w, "MaxCapacity", b.MaxCapacity);
  put(w, "HealthPercent", b.HealthPercent);
  put(w, "SystemHealth", b.SystemHealth);
  put(w, "CycleCount", b.CycleCount);
  put(w, "CurrentPercent", b.CurrentPercent);
  put(w, "TemperatureC", b.TemperatureC);
  put(w, "VoltageMV", b.VoltageMV);
  put(w, "AmperageMA", b.AmperageMA);
  put(w, "IsCharging", b.IsCharging);
  put(w, "ExternalPower", b.ExternalPower);
  put(w, "Serial", b.Serial);
  put(w, "Maker", b.Maker);
  put(w, "Made", b.Made);
  put(w, "CurrentMAh", b.CurrentMAh);
  put(w, "HasCurrentMAh", b.HasCurrentMAh);
  put(w, "BootVoltageMV", b.BootVoltageMV);
  put(w, "AtWarnLevel", b.AtWarnLevel);
  put(w, "AtCriticalLevel", b.AtCriticalLevel);
  put(w, "HasWarnLevel", b.HasWarnLevel);
  put(w, "HasCriticalLevel", b.HasCriticalLevel);
  put(w, "HasCycleCount", b.HasCycleCount);
  put(w, "HasTemperature", b.HasTemperature);
  put(w, "HasDesign", b.HasDesign);
  put(w, "HasMax", b.HasMax);
  put(w, "HasCurrentLevel", b.HasCurrentLevel);
  put(w, "GaugeCycleCount", b.GaugeCycleCount);
  put(w, "HasGaugeCycles", b.HasGaugeCycles);
  put(w, "LogHealth", b.LogHealth);
  put(w, "LogCycles", b.LogCycles);
  put(w, "HasLogCycles", b.HasLogCycles);
  put(w, "CyclesFromLog", b.CyclesFromLog);
  put(w, "ResistanceMetric", b.ResistanceMetric);
  put(w, "LogDate", b.LogDate);
  put(w, "LogFile", b.LogFile);
  put(w, "LogNote", b.LogNote);
  w.endObject();
}

void putView(JsonWriter& w, const inspect::Report& r,
             const std::vector<inspect::RawGroup>& printed) {
  w.beginObject();
  put(w, "Lang", r.Lang);
  put(w, "UDID", r.UDID);
  const inspect::Summary& s = r.Summary;
  w.key("Summary");
  w.beginArray();
  for (const std::string* v :
       {&s.DeviceName, &s.Marketing, &s.ProductType, &s.Capacity, &s.Color, &s.ColorName,
        &s.ColorHex, &s.IOS, &s.Region, &s.ModelNumber, &s.Serial, &s.IMEI})
    w.string(*v);
  w.endArray();
  putList(w, "Checks", r.Checks, [&](const inspect::Check& c) {
    w.beginObject();
    put(w, "Category", c.Category);
    put(w, "Title", c.Title);
    put(w, "Value", c.Value);
    put(w, "Status", inspect::String(c.Status));
    put(w, "Detail", c.Detail);
    putReading(w, "Factory", c.Factory);
    putReading(w, "Read", c.Read);
    put(w, "Short", c.Short);
    w.endObject();
  });
  putList(w, "Sections", r.Sections, [&](const inspect::Section& x) {
    w.beginObject();
    put(w, "Title", x.Title);
    put(w, "Note", x.Note);
    putFields(w, "Fields", x.Fields);
    w.endObject();
  });
  w.key("Battery");
  if (r.Battery)
    putBattery(w, *r.Battery);
  else
    w.null();
  putList(w, "Apps", r.Apps, [&](const inspect::AppEntry& a) {
    w.beginArray();
    for (const std::string* v : {&a.BundleID, &a.Name, &a.Version, &a.Type, &a.Reason})
      w.string(*v);
    w.endArray();
  });
  put(w, "AppCount", r.AppCount);
  putList(w, "Profiles", r.Profiles, [&](const inspect::ProfileEntry& p) {
    w.beginObject();
    put(w, "Identifier", p.Identifier);
    put(w, "Name", p.Name);
    put(w, "Organization", p.Organization);
    put(w, "MDM", p.MDM);
    w.endObject();
  });
  putList(w, "Manual", r.Manual, [&](const std::string& m) { w.string(m); });
  putList(w, "Errors", r.Errors, [&](const std::string& e) { w.string(e); });
  w.key("Raw");
  w.beginArray();
  for (std::size_t i = 0; i < r.Raw.size(); ++i) {
    w.beginObject();
    put(w, "Source", r.Raw[i].Source);
    // Most groups differ from the printed ones by their localised source label alone.
    if (i < printed.size() && sameItems(r.Raw[i], printed[i]))
      put(w, "ItemsOf", static_cast<std::int64_t>(i));
    else
      putFields(w, "Items", r.Raw[i].Items);
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

// Reading: a member of another type reads as absent, as everywhere in a stored document.

template <typename Each>
void each(const json& j, const char* key, Each f) {
  const json& v = member(j, key);
  if (!v.is_array()) return;
  for (const json& item : v) f(item);
}

std::string nth(const json& array, std::size_t i) {
  return array.is_array() && i < array.size() && array[i].is_string() ? array[i].get<std::string>()
                                                                      : std::string();
}

std::vector<inspect::Field> getFields(const json& j, const char* key) {
  std::vector<inspect::Field> out;
  each(j, key, [&](const json& f) { out.push_back({nth(f, 0), nth(f, 1)}); });
  return out;
}

inspect::Reading getReading(const json& j, const char* key) {
  const json& r = member(j, key);
  return {str(r, "Value"), str(r, "Date"), flag(r, "ID")};
}

std::optional<inspect::TimePoint> getTime(const json& j, const char* key) {
  const json& v = member(j, key);
  if (!v.is_number_integer()) return std::nullopt;
  return inspect::TimePoint(inspect::TimePoint::duration(v.get<std::int64_t>()));
}

std::vector<std::string> getStrings(const json& j, const char* key) {
  std::vector<std::string> out;
  each(j, key, [&](const json& s) {
    if (s.is_string()) out.push_back(s.get<std::string>());
  });
  return out;
}

inspect::Battery getBattery(const json& b) { return stored::batteryOf(b, getTime); }

inspect::RawGroup getGroup(const json& g, const json& printed) {
  inspect::RawGroup out{str(g, "Source"), {}};
  if (const json& of = member(g, "ItemsOf"); of.is_number_unsigned()) {
    const json& groups = member(printed, "Raw");
    const auto i = of.get<std::uint64_t>();
    if (groups.is_array() && i < groups.size())
      each(groups[i], "Items", [&](const json& f) {
        out.Items.push_back({str(f, "Label"), str(f, "Value")});
      });
    return out;
  }
  out.Items = getFields(g, "Items");
  return out;
}

}  // namespace

Result<std::string> viewsJSON(const std::vector<inspect::Report>& views,
                              const std::vector<inspect::RawGroup>& printed) {
  JsonWriter w;
  w.beginObject();
  for (const inspect::Report& r : views) {
    w.key(r.Lang);
    putView(w, r, printed);
  }
  w.endObject();
  return std::move(w).finish();
}

std::optional<inspect::Report> storedView(const json& doc, std::string_view lang,
                                          inspect::TimePoint time) {
  const json& views = member(doc, kViewsMember);
  const json& v = member(views, std::string(lang).c_str());
  if (!v.is_object()) return std::nullopt;
  inspect::Report r;
  r.Lang = str(v, "Lang");
  r.Time = time;
  r.UDID = str(v, "UDID");
  const json& s = member(v, "Summary");
  r.Summary = {nth(s, 0), nth(s, 1), nth(s, 2), nth(s, 3), nth(s, 4),  nth(s, 5),
               nth(s, 6), nth(s, 7), nth(s, 8), nth(s, 9), nth(s, 10), nth(s, 11)};
  each(v, "Checks", [&](const json& c) {
    inspect::Check check;
    check.Category = str(c, "Category");
    check.Title = str(c, "Title");
    check.Value = str(c, "Value");
    check.Status = stored::status(str(c, "Status"));
    check.Detail = str(c, "Detail");
    check.Factory = getReading(c, "Factory");
    check.Read = getReading(c, "Read");
    check.Short = str(c, "Short");
    r.Checks.push_back(std::move(check));
  });
  each(v, "Sections", [&](const json& x) {
    r.Sections.push_back({str(x, "Title"), str(x, "Note"), getFields(x, "Fields")});
  });
  if (const json& b = member(v, "Battery"); b.is_object()) r.Battery = getBattery(b);
  each(v, "Apps", [&](const json& a) {
    r.Apps.push_back({nth(a, 0), nth(a, 1), nth(a, 2), nth(a, 3), nth(a, 4)});
  });
  r.AppCount = integer(v, "AppCount");
  each(v, "Profiles", [&](const json& p) {
    r.Profiles.push_back(
        {str(p, "Identifier"), str(p, "Name"), str(p, "Organization"), flag(p, "MDM")});
  });
  r.Manual = getStrings(v, "Manual");
  r.Errors = getStrings(v, "Errors");
  each(v, "Raw", [&](const json& g) { r.Raw.push_back(getGroup(g, doc)); });
  return r;
}

}  // namespace velkaro::history
