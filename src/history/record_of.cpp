#include "history/record_of.h"

#include <chrono>

#include "history/facts.h"
#include "history/stored_facts.h"
#include "history/stored_views.h"
#include "inspect/analysis/analyze.h"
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

// Worded as the text report's list of main issues words each one, without identifier marks:
// a list marks the row's identifiers again when it shows the words.
std::string firstIssueOf(const inspect::Report& r) {
  const auto issues = r.Issues();
  if (issues.empty()) return {};
  const inspect::Check& c = issues.front();
  return inspect::plain(c.Value.empty() ? c.Title : c.Title + " " + c.Value);
}

// The printed document with the models and the facts added as its last members.
Result<std::string> storedDocument(const inspect::RawData& raw, const inspect::Report& report) {
  VK_ASSIGN_OR_RETURN(std::string doc, inspect::JSON(report));
  std::vector<inspect::Report> views;
  std::vector<Facts> facts;
  for (std::string_view lang : kStoredLanguages) {
    views.push_back(lang == report.Lang ? report : inspect::Analyze(raw, report.Time, lang));
    // Read back the way any stored report is, so that kept facts and an older row's facts are
    // the same reading of the same words.
    VK_ASSIGN_OR_RETURN(std::string printed, inspect::JSON(views.back()));
    VK_ASSIGN_OR_RETURN(Facts f, factsOf(printed));
    f.lang = std::string(lang);
    f.firstIssue = firstIssueOf(views.back());
    facts.push_back(std::move(f));
  }
  VK_ASSIGN_OR_RETURN(std::string viewsDoc, viewsJSON(views, report.Raw));
  VK_ASSIGN_OR_RETURN(std::string factsDoc, factsJSON(facts));
  const std::size_t end = doc.rfind('}');
  if (end == std::string::npos) return fail("history: the report JSON is no object");
  doc.resize(end);
  while (!doc.empty() && (doc.back() == '\n' || doc.back() == ' ')) doc.pop_back();
  doc += ",\n  \"";
  doc += kViewsMember;
  doc += "\": ";
  doc += viewsDoc;
  doc += ",\n  \"";
  doc += kFactsMember;
  doc += "\": ";
  doc += factsDoc;
  doc += "\n}";
  return doc;
}

}  // namespace

std::string printedJSON(std::string_view stored) {
  // The printed document's members sit at one indentation and its strings never hold a raw line
  // break, so the first member at that indentation named Views is where the added ones begin.
  const std::string splice = std::string(",\n  \"") + kViewsMember + "\": ";
  const std::size_t at = stored.find(splice);
  if (at == std::string_view::npos) return std::string(stored);
  return std::string(stored.substr(0, at)) + "\n}";
}

Result<Inspection> recordOf(const inspect::RawData& raw, const inspect::Report& report) {
  if (raw.CutShort) return fail(*raw.CutShort);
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
  i.firstIssue = firstIssueOf(report);
  i.lang = report.Lang;
  VK_ASSIGN_OR_RETURN(i.report, storedDocument(raw, report));
  return i;
}

}  // namespace velkaro::history
