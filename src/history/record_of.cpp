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

// How the signature member begins, at the document's first indentation.
constexpr std::string_view kSignatureSplice = ",\n  \"Signature\": {";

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

// Where the closing of a JSON object begins: the white space before its final brace.
std::size_t closingOf(std::string_view json) {
  std::size_t at = json.empty() ? 0 : json.size() - 1;
  while (at > 0 && (json[at - 1] == ' ' || json[at - 1] == '\n')) --at;
  return at;
}

// The signature member a station added to `printed`: what `signed` holds beyond it, inserted
// before its closing. Empty when `signed` is not `printed` with one member added there.
std::string_view signatureMember(std::string_view printed, std::string_view signed_) {
  const std::size_t closing = closingOf(printed);
  if (signed_.size() <= printed.size() || !signed_.starts_with(printed.substr(0, closing)) ||
      !signed_.ends_with(printed.substr(closing)))
    return {};
  const std::string_view member = signed_.substr(closing, signed_.size() - printed.size());
  return member.starts_with(kSignatureSplice) ? member : std::string_view();
}

// The printed document with the models and the facts added as its last members, and the
// signature after them when there is one.
Result<std::string> storedDocument(const inspect::RawData& raw, const inspect::Report& report,
                                   std::string_view signedJSON) {
  VK_ASSIGN_OR_RETURN(std::string doc, inspect::JSON(report));
  const std::string signature(signatureMember(doc, signedJSON));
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
  doc += signature;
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

std::optional<std::string> signedJSON(std::string_view stored) {
  const std::string splice = std::string(",\n  \"") + kViewsMember + "\": ";
  const std::size_t views = stored.find(splice);
  // Last, after the models and the facts, whose strings never hold a raw line break.
  const std::size_t at = stored.rfind(kSignatureSplice);
  if (views == std::string_view::npos || at == std::string_view::npos || at < views ||
      !stored.ends_with("\n}"))
    return std::nullopt;
  const std::string_view member = stored.substr(at, stored.size() - 2 - at);
  std::string out = printedJSON(stored);
  out.insert(closingOf(out), member);
  return out;
}

Result<Inspection> recordOf(const inspect::RawData& raw, const inspect::Report& report,
                            std::string_view signedJSON) {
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
  VK_ASSIGN_OR_RETURN(i.report, storedDocument(raw, report, signedJSON));
  return i;
}

}  // namespace velkaro::history
