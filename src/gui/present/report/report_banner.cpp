#include "gui/present/report/report_banner.h"

#include "gui/present/text.h"
#include "locales/messages.h"

namespace velkaro::gui::present {

ReportBanner reportBanner(const inspect::Report& report) {
  const auto m = locales::In(report.Lang);
  const inspect::Verdict v = report.Verdict();
  const Paint paint = statusPaint(v.Status);
  ReportBanner b{std::string(statusIcon(v.Status)), paint, paint.tinted(0.12), paint.tinted(0.3)};
  const std::vector<inspect::Check> issues = report.Issues();
  if (issues.empty()) b.verdictText = v.Text;
  for (std::size_t i = 0; i < issues.size() && i < 3; ++i) {
    const inspect::Check& c = issues[i];
    b.issues.push_back(
        {c.Value.empty() ? c.Title : c.Title + " " + c.Value, statusPaint(c.Status)});
  }
  if (issues.size() > 3) b.total = m.IssuesTotal(static_cast<std::int64_t>(issues.size()));
  // A report that never got a time carries the clock's epoch.
  if (report.Time != TimePoint{}) b.time = localSecondText(report.Time);
  return b;
}

}  // namespace velkaro::gui::present
