// Report: what the analysis makes of one RawData: a summary, checks with statuses, sections,
// battery figures, flagged apps, profiles, manual checks, error lines and raw values, plus the
// rules that condense the checks into category statuses, main issues and a verdict.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/analysis/battery.h"
#include "inspect/record/status.h"

namespace velkaro::inspect {

// One value of a part or identifier as found in one place.
struct Reading {
  std::string Value{};  // marked (id_mark.h) when it is an identifier
  std::string Date{};   // year-month-day, may be empty
  bool ID = false;      // the value identifies the device
  bool operator==(const Reading&) const = default;
};

struct Check {
  std::string Category{};  // localised category label
  std::string Title{};
  std::string Value{};
  inspect::Status Status = Status::Unknown;
  std::string Detail{};
  Reading Factory{};  // for comparisons with the factory record
  Reading Read{};
  std::string Short{};  // shorter title for lists

  const std::string& Name() const { return Short.empty() ? Title : Short; }
};

struct CategoryStatus {
  std::string Name{};
  inspect::Status Status = Status::Unknown;
};

struct Field {
  std::string Label{};
  std::string Value{};
};

struct Section {
  std::string Title{};
  std::string Note{};
  std::vector<Field> Fields{};
};

struct RawGroup {
  std::string Source{};
  std::vector<Field> Items{};
};

struct Summary {
  std::string DeviceName{};
  std::string Marketing{};
  std::string ProductType{};
  std::string Capacity{};
  std::string Color{};
  std::string ColorName{};
  std::string ColorHex{};
  std::string IOS{};
  std::string Region{};
  std::string ModelNumber{};
  std::string Serial{};
  std::string IMEI{};
};

struct AppEntry {
  std::string BundleID{};
  std::string Name{};
  std::string Version{};
  std::string Type{};
  std::string Reason{};
};

struct ProfileEntry {
  std::string Identifier{};
  std::string Name{};
  std::string Organization{};
  bool MDM = false;
};

// Panic logs of one kind: the same signature and the same named sensor or bus, or, for panics no
// signature knows, the same first line.
struct PanicGroup {
  std::string Signature{};  // the signature's id; empty when unrecognised
  std::string Part{};       // the suspected part in the report's words; "unrecognised" when none
  std::string What{};       // what the panic names ("mic2"), may be empty
  std::string Firmness{};   // how firm the mapping is, in the report's words; empty when none
  std::int64_t Count = 0;
  std::int64_t Recent = 0;  // within 30 days before the inspection
  TimePoint First{};
  TimePoint Last{};
  std::string Summary{};             // the group in one line of the report's words
  std::vector<std::string> Lines{};  // the newest log's first lines of its panic string
  std::vector<std::string> Files{};  // newest first
};

struct Verdict {
  std::string Text{};
  inspect::Status Status = Status::Pass;
};

// The texts of a report (titles, values, details, fields, raw items, notes) hold identifiers
// marked by kind (id_mark.h), so every renderer masks them through present(). The fields that are
// identifiers by what they are (UDID, Summary's Serial and IMEI, the battery's Serial) hold the
// phone's values as they are: keys, links and file names use them, and a renderer that shows one
// marks it by its field.
struct Report {
  std::string Lang{};
  TimePoint Time{};
  std::string UDID{};
  inspect::Summary Summary{};
  std::vector<Check> Checks{};
  std::vector<Section> Sections{};
  std::optional<inspect::Battery> Battery{};
  std::vector<AppEntry> Apps{};
  std::int64_t AppCount = 0;
  std::vector<ProfileEntry> Profiles{};
  std::vector<PanicGroup> Panics{};  // most recent group first
  std::int64_t PanicUnread = 0;      // panic logs that could not be read or parsed
  std::vector<std::string> Manual;
  std::vector<std::string> Errors;
  std::vector<RawGroup> Raw{};

  // The six listed categories in their fixed order, each with its most severe status (unknown
  // when it has no checks). The category Other is not listed.
  std::vector<CategoryStatus> CategoryStatuses() const;
  // Failing checks, then warning ones, each group stably ordered by category.
  std::vector<Check> Issues() const;
  inspect::Verdict Verdict() const;
};

// The six category labels in condensing order: Security, Parts, Basics, Identifiers, Cellular,
// Battery.
std::vector<std::string> Categories(std::string_view lang);

}  // namespace velkaro::inspect
