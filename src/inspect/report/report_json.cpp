#include "inspect/report/report_json.h"

#include "inspect/record/report_time.h"
#include "inspect/report/json_writer.h"
#include "inspect/report/mask.h"

namespace velkaro::inspect {
namespace {

// The JSON is the record of what the phone said: identifiers whole, without their marks.
void member(JsonWriter& w, std::string_view name, std::string_view value) {
  w.member(name, plain(value));
}

void member(JsonWriter& w, std::string_view name, std::int64_t value) { w.member(name, value); }

void member(JsonWriter& w, std::string_view name, bool value) { w.member(name, value); }

void member(JsonWriter& w, std::string_view name, double value) { w.member(name, value); }

// Readers tell "none" from "an empty list" by null, so an empty list is written as null.
template <typename T, typename WriteOne>
void list(JsonWriter& w, std::string_view name, const std::vector<T>& items, WriteOne writeOne) {
  w.key(name);
  if (items.empty()) {
    w.null();
    return;
  }
  w.beginArray();
  for (const T& item : items) writeOne(item);
  w.endArray();
}

void fields(JsonWriter& w, std::string_view name, const std::vector<Field>& items) {
  w.key(name);
  w.beginArray();
  for (const Field& f : items) {
    w.beginObject();
    member(w, "Label", f.Label);
    member(w, "Value", f.Value);
    w.endObject();
  }
  w.endArray();
}

void summary(JsonWriter& w, const Summary& s) {
  w.key("Summary");
  w.beginObject();
  member(w, "DeviceName", s.DeviceName);
  member(w, "Marketing", s.Marketing);
  member(w, "ProductType", s.ProductType);
  member(w, "Capacity", s.Capacity);
  member(w, "Color", s.Color);
  member(w, "ColorName", s.ColorName);
  member(w, "ColorHex", s.ColorHex);
  member(w, "IOS", s.IOS);
  member(w, "Region", s.Region);
  member(w, "ModelNumber", s.ModelNumber);
  member(w, "Serial", s.Serial);
  member(w, "IMEI", s.IMEI);
  w.endObject();
}

void battery(JsonWriter& w, const std::optional<Battery>& battery) {
  w.key("Battery");
  if (!battery) {
    w.null();
    return;
  }
  const Battery& b = *battery;
  w.beginObject();
  member(w, "Present", b.Present);
  member(w, "DesignCapacity", b.DesignCapacity);
  member(w, "MaxCapacity", b.MaxCapacity);
  member(w, "HealthPercent", b.HealthPercent);
  member(w, "SystemHealth", b.SystemHealth);
  member(w, "CycleCount", b.CycleCount);
  member(w, "CurrentPercent", b.CurrentPercent);
  member(w, "TemperatureC", b.TemperatureC);
  member(w, "VoltageMV", b.VoltageMV);
  member(w, "AmperageMA", b.AmperageMA);
  member(w, "IsCharging", b.IsCharging);
  member(w, "ExternalPower", b.ExternalPower);
  member(w, "Serial", b.Serial);
  member(w, "Maker", b.Maker);
  member(w, "Made", rfc3339(b.Made));
  member(w, "CurrentMAh", b.CurrentMAh);
  member(w, "HasCurrentMAh", b.HasCurrentMAh);
  member(w, "BootVoltageMV", b.BootVoltageMV);
  member(w, "AtWarnLevel", b.AtWarnLevel);
  member(w, "AtCriticalLevel", b.AtCriticalLevel);
  member(w, "HasWarnLevel", b.HasWarnLevel);
  member(w, "HasCriticalLevel", b.HasCriticalLevel);
  member(w, "HasCycleCount", b.HasCycleCount);
  member(w, "HasTemperature", b.HasTemperature);
  member(w, "HasDesign", b.HasDesign);
  member(w, "HasMax", b.HasMax);
  member(w, "HasCurrentLevel", b.HasCurrentLevel);
  member(w, "GaugeCycleCount", b.GaugeCycleCount);
  member(w, "HasGaugeCycles", b.HasGaugeCycles);
  member(w, "LogHealth", b.LogHealth);
  member(w, "LogCycles", b.LogCycles);
  member(w, "HasLogCycles", b.HasLogCycles);
  member(w, "CyclesFromLog", b.CyclesFromLog);
  member(w, "ResistanceMetric", b.ResistanceMetric);
  member(w, "LogDate", rfc3339(b.LogDate));
  member(w, "LogFile", b.LogFile);
  member(w, "LogNote", b.LogNote);
  w.endObject();
}

}  // namespace

Result<std::string> JSON(const Report& r) {
  JsonWriter w;
  w.beginObject();
  member(w, "Lang", r.Lang);
  member(w, "Time", rfc3339Local(r.Time));
  member(w, "UDID", r.UDID);
  summary(w, r.Summary);
  list(w, "Sections", r.Sections, [&](const Section& s) {
    w.beginObject();
    member(w, "Title", s.Title);
    member(w, "Note", s.Note);
    fields(w, "Fields", s.Fields);
    w.endObject();
  });
  battery(w, r.Battery);
  list(w, "Apps", r.Apps, [&](const AppEntry& a) {
    w.beginObject();
    member(w, "BundleID", a.BundleID);
    member(w, "Name", a.Name);
    member(w, "Version", a.Version);
    member(w, "Type", a.Type);
    member(w, "Reason", a.Reason);
    w.endObject();
  });
  member(w, "AppCount", r.AppCount);
  list(w, "Profiles", r.Profiles, [&](const ProfileEntry& p) {
    w.beginObject();
    member(w, "Identifier", p.Identifier);
    member(w, "Name", p.Name);
    member(w, "Organization", p.Organization);
    member(w, "MDM", p.MDM);
    w.endObject();
  });
  list(w, "Panics", r.Panics, [&](const PanicGroup& p) {
    w.beginObject();
    member(w, "Signature", p.Signature);
    member(w, "Part", p.Part);
    member(w, "What", p.What);
    member(w, "Firmness", p.Firmness);
    member(w, "Count", p.Count);
    member(w, "Recent", p.Recent);
    member(w, "First", rfc3339(p.First));
    member(w, "Last", rfc3339(p.Last));
    member(w, "Summary", plain(p.Summary));
    list(w, "Lines", p.Lines, [&](const std::string& s) { w.string(s); });
    list(w, "Files", p.Files, [&](const std::string& s) { w.string(s); });
    w.endObject();
  });
  member(w, "PanicUnread", r.PanicUnread);
  list(w, "Manual", r.Manual, [&](const std::string& s) { w.string(plain(s)); });
  list(w, "Errors", r.Errors, [&](const std::string& s) { w.string(plain(s)); });

  list(w, "Raw", r.Raw, [&](const RawGroup& g) {
    w.beginObject();
    member(w, "Source", g.Source);
    fields(w, "Items", g.Items);
    w.endObject();
  });
  list(w, "Checks", r.Checks, [&](const Check& c) {
    w.beginObject();
    member(w, "Category", c.Category);
    member(w, "Title", c.Title);
    member(w, "Value", c.Value);
    member(w, "Status", String(c.Status));
    member(w, "StatusText", Label(c.Status, r.Lang));
    member(w, "Detail", c.Detail);
    w.endObject();
  });
  member(w, "Verdict", r.Verdict().Text);
  w.endObject();
  return std::move(w).finish();
}

}  // namespace velkaro::inspect
