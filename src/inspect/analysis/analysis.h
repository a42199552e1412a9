// The state one Analyze run shares between its check groups, and the groups themselves, which
// append their checks to the report under construction in the order they are called.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "inspect/analysis/accessors.h"
#include "inspect/reference/models.h"
#include "inspect/record/raw_data.h"
#include "inspect/analysis/report.h"
#include "inspect/reference/serial_date.h"
#include "locales/messages.h"

namespace velkaro::inspect {

struct Analysis {
  Analysis(const RawData& raw, TimePoint now, std::string_view lang);

  const RawData& raw;
  Values v;
  locales::Messages m;
  std::string lang;
  TimePoint now;
  Report report;
  std::string productType;
  Model model;
  bool known = false;
  std::string modelNumber;
  std::string regionInfo;
  bool telephony = false;
  // The date of manufacture from the serial, set by the identity checks.
  std::optional<SerialDate> mfg;

  void add(Check c) { report.Checks.push_back(std::move(c)); }
};

void summary(Analysis& a);
void basics(Analysis& a);
void identity(Analysis& a);  // runs addresses before the IMEIs
void addresses(Analysis& a);
void security(Analysis& a);        // activation, findMy, supervision, management, jailbreak, flags
void jailbreakCheck(Analysis& a);  // the jailbreak check alone, for the overview
void cellular(Analysis& a);
void battery(Analysis& a);
void faceID(Analysis& a);
void touchID(Analysis& a);
void factory(Analysis& a);
void partDates(Analysis& a);
void other(Analysis& a);

// Year-month-day (2024-03-17), the form of every date inside a check's text.
std::string ymd(TimePoint t);

}  // namespace velkaro::inspect
