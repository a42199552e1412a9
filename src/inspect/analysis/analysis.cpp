/*
 * Prepares the state the check groups share, so that the model lookup, the language and the
 * telephony question are settled once, before the first group runs.
 */
#include "inspect/analysis/analysis.h"

#include <fmt/format.h>

#include "inspect/record/error_text.h"

namespace velkaro::inspect {

std::string ymd(TimePoint t) {
  // floor and not a plain cast, so that a time before 1970 falls on its own day and not the next.
  const std::chrono::year_month_day d{std::chrono::floor<std::chrono::days>(t)};
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(d.year()),
                     static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
}

Analysis::Analysis(const RawData& raw, TimePoint now, std::string_view lang)
    : raw(raw), v(raw), m(locales::In(lang)), lang(lang), now(now) {
  report.Lang = this->lang;
  report.Time = now;
  report.UDID = raw.UDID;
  for (const StepError& e : raw.Errors) report.Errors.push_back(ErrorText(lang, e.error()));
  productType = v.str("ProductType");
  if (auto found = LookupModel(productType, lang)) {
    model = *found;
    known = true;
  }
  modelNumber = v.str("ModelNumber");
  regionInfo = v.str("RegionInfo");
  // An explicit flag decides, even when false; an IMEI stands in for it only when the flag is
  // missing.
  if (auto cap = boolean(v.root("TelephonyCapability")))
    telephony = *cap;
  else
    telephony = !v.str("InternationalMobileEquipmentIdentity").empty();
}

}  // namespace velkaro::inspect
