#include "history/record_of.h"

#include <chrono>

#include "inspect/report/mask.h"
#include "inspect/report/report_json.h"

namespace velkaro::history {
namespace {

std::string rawValue(const inspect::Report& r, std::string_view key) {
  for (const inspect::RawGroup& g : r.Raw)
    if (g.Source == "lockdown")
      for (const inspect::Field& f : g.Items)
        if (f.Label == key) return inspect::plain(f.Value);
  return {};
}

}  // namespace

Result<Inspection> recordOf(const inspect::Report& report) {
  Inspection i;
  i.timeMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(report.Time.time_since_epoch()).count();
  i.udid = report.UDID;
  const inspect::Summary& s = report.Summary;
  i.serial = s.Serial;
  i.imei = rawValue(report, "InternationalMobileEquipmentIdentity");
  i.imei2 = rawValue(report, "InternationalMobileEquipmentIdentity2");
  i.deviceName = s.DeviceName;
  i.model = s.Marketing.empty() ? s.ProductType : s.Marketing;
  i.ios = s.IOS;
  const inspect::Verdict verdict = report.Verdict();
  i.verdict = verdict.Status;
  i.verdictText = verdict.Text;
  // Worded as the text report's list of main issues words each one.
  if (const auto issues = report.Issues(); !issues.empty()) {
    const inspect::Check& c = issues.front();
    i.firstIssue = inspect::plain(c.Value.empty() ? c.Title : c.Title + " " + c.Value);
  }
  i.lang = report.Lang;
  VK_ASSIGN_OR_RETURN(i.report, inspect::JSON(report));
  return i;
}

}  // namespace velkaro::history
