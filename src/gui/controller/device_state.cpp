#include "gui/controller/device_state.h"

#include "inspect/analysis/analyze.h"
#include "inspect/record/error_text.h"
#include "inspect/record/step.h"
#include "inspect/reference/models.h"
#include "locales/locales.h"

namespace velkaro::gui {

StepText stepOf(std::string key) {
  return [key = std::move(key)](std::string_view lang) { return locales::Format(lang, key); };
}

StepText errorStep(Error err) {
  return [err = std::move(err)](std::string_view lang) { return inspect::ErrorText(lang, err); };
}

StepText stageStep(inspect::Step step) {
  return [step](std::string_view lang) { return inspect::StepText(step, lang); };
}

namespace {

std::shared_ptr<const inspect::Report> analysed(const devState& d, std::string_view lang) {
  return std::make_shared<const inspect::Report>(inspect::Analyze(*d.raw, d.time, lang));
}

std::shared_ptr<const inspect::Overview> described(const devState& d, std::string_view lang) {
  const bool full = d.raw != nullptr;
  return std::make_shared<const inspect::Overview>(
      inspect::Describe(full ? *d.raw : *d.info, full ? d.time : d.infoTime, lang));
}

}  // namespace

bool devState::refreshReport(std::string_view lang) {
  if (!raw || (report && report->Lang == lang)) return false;
  report = analysed(*this, lang);
  if (!report->Summary.DeviceName.empty()) basic.DeviceName = report->Summary.DeviceName;
  return true;
}

bool devState::refreshOverview(std::string_view lang) {
  if ((!raw && !info) || (overview && overview->Lang == lang)) return false;
  overview = described(*this, lang);
  if (!overview->Summary.DeviceName.empty()) basic.DeviceName = overview->Summary.DeviceName;
  return true;
}

std::shared_ptr<const inspect::Report> devState::reportIn(std::string_view lang) const {
  if (!raw || (report && report->Lang == lang)) return report;
  return analysed(*this, lang);
}

std::shared_ptr<const inspect::Overview> devState::overviewIn(std::string_view lang) const {
  if (!raw && !info) return nullptr;
  if (overview && overview->Lang == lang) return overview;
  return described(*this, lang);
}

std::string devState::title(std::string_view lang) const {
  if (!basic.DeviceName.empty()) return basic.DeviceName;
  return locales::In(lang).DeviceFallbackName();
}

std::string devState::subtitle(std::string_view lang) const {
  if (auto ov = overviewIn(lang)) {
    std::string out;
    for (const std::string* part : {&ov->Summary.Marketing, &ov->Summary.Capacity}) {
      if (part->empty()) continue;
      if (!out.empty()) out += " · ";
      out += *part;
    }
    return out;
  }
  if (auto model = inspect::LookupModel(basic.ProductType, lang)) return model->Name;
  return basic.ProductType;
}

const std::vector<history::Change>& devState::changesIn(std::string_view lang) const {
  static const std::vector<history::Change> kNone;
  auto it = changes.find(lang);
  if (it == changes.end()) it = changes.find("en");
  return it == changes.end() ? kNone : it->second;
}

std::shared_ptr<const inspect::Report> devState::storedReportIn(std::string_view lang) const {
  if (auto it = storedViews.find(lang); it != storedViews.end()) return it->second;
  return storedReport;
}

const char* pageOf(const devState* d) {
  if (!d) return "welcome";
  // A stored inspection opened from the overview (or over the phone's report) takes the report
  // page; an inspection started or failed since has closed it.
  if (d->storedReport && (d->phase == phaseOverview || d->phase == phaseReport)) return "report";
  switch (d->phase) {
    case phasePairing:
      return "pairing";
    case phaseOverview:
      return "overview";
    case phaseReport:
      return "report";
    case phaseFailed:
      return "error";
    default:
      return "busy";
  }
}

}  // namespace velkaro::gui
