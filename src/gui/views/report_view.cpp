#include "gui/views/report_view.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "gui/present/checks_table.h"
#include "gui/present/error_page.h"
#include "gui/present/history_lines.h"
#include "gui/present/history_list.h"
#include "gui/present/report_banner.h"
#include "gui/present/report_facts.h"
#include "gui/present/text.h"
#include "gui/present/verdict_card.h"
#include "gui/views/qt_text.h"
#include "inspect/record/report_time.h"
#include "inspect/report/mask.h"
#include "locales/messages.h"

namespace velkaro::gui {
namespace {

std::vector<std::string> maskedAll(const std::vector<std::string>& items,
                                   const inspect::Mask& mask) {
  std::vector<std::string> out;
  out.reserve(items.size());
  for (const std::string& item : items) out.push_back(mask(item));
  return out;
}

QStringList qList(const std::vector<std::string>& items) {
  QStringList out;
  for (const auto& s : items) out.push_back(q(s));
  return out;
}

// The width the longest of `labels` takes in the window's font at `pixelSize`, within limits.
qreal columnWidth(const QStringList& labels, int pixelSize, qreal least, qreal most) {
  QFont font = QGuiApplication::font();
  font.setPixelSize(pixelSize);
  const QFontMetricsF metrics(font);
  qreal widest = 0;
  for (const QString& label : labels)
    widest = std::max(widest, std::ceil(metrics.horizontalAdvance(label)) + 1);
  return std::clamp(widest, least, most);
}

}  // namespace

ReportView::ReportView(App& a, Palette theme, QObject* parent)
    : QObject(parent), app(a), colors(theme), table(theme) {
  connect(&app, &App::changed, this, &ReportView::refresh);
  clear();
  refresh();
}

std::shared_ptr<devState> ReportView::device() const {
  auto d = app.shown();
  return d && (d->raw || d->storedReport) ? d : nullptr;
}

std::shared_ptr<const inspect::Report> ReportView::reportOf(
    const std::shared_ptr<devState>& d) const {
  if (!d) return nullptr;
  return d->storedReport ? d->storedReportIn(app.language()) : d->reportIn(app.language());
}

void ReportView::refresh() {
  // A page out of sight keeps the last report it showed and is not remade for phones clicked
  // through in their overviews: when a report is shown again, its rows are changed in place
  // then, instead of removed now and made again then.
  if (std::string_view(pageOf(app.shown().get())) != "report") return;
  auto d = device();
  auto report = reportOf(d);
  const bool goneNow = d && d->gone;
  const Page before = page;
  updateHistory();
  if (report != shown || app.hideIDs() != page.masked || goneNow != page.gone) {
    // The same inspection in another language, masked otherwise or of an unplugged phone is not
    // another report: the page stays where the person scrolled to.
    const bool another =
        !report || !shown || report->UDID != shown->UDID || report->Time != shown->Time;
    page.gone = goneNow;
    shown = report;
    page.masked = app.hideIDs();
    rebuild(another);
    manualItems.set(QVariantList(page.manual.begin(), page.manual.end()));
    errorItems.set(QVariantList(page.errors.begin(), page.errors.end()));
  }
  announce(before);
}

void ReportView::announce(const Page& before) {
  if (before.masked != page.masked) emit hideIDsChanged();
  if (before.gone != page.gone) emit deviceGoneChanged();
  if (before.title != page.title) emit titleChanged();
  if (before.subtitle != page.subtitle) emit subtitleChanged();
  if (before.texts != page.texts) emit textsChanged();
  if (before.verdict != page.verdict) emit verdictChanged();
  if (before.facts != page.facts) emit factsChanged();
  if (before.labelWidth != page.labelWidth) emit factsLabelWidthChanged();
  if (before.banner != page.banner) emit bannerChanged();
  if (before.header != page.header) emit headerChanged();
  if (before.manual != page.manual) emit manualChanged();
  if (before.errors != page.errors) emit errorsChanged();
  if (before.changes != page.changes) emit changesChanged();
  if (before.notice != page.notice) emit historyNoticeChanged();
  if (before.stored != page.stored) emit storedChanged();
}

void ReportView::updateHistory() {
  auto d = device();
  QVariantMap box{{"shown", false}, {"heading", QString()}, {"lines", QVariantList()}};
  QString why;
  QVariantMap storedNow{{"shown", false}, {"text", QString()}, {"back", QString()}};
  // A stored report is shown as it was: this run's comparison and notice are not about it.
  const bool live = !(d && d->storedReport);
  if (d && !live) {
    const auto m = locales::In(app.language());
    storedNow = {{"shown", true},
                 {"text", q(present::storedNotice(*d->storedRow, app.language()))},
                 {"back", q(m.ActionBackToPhone())}};
  }
  if (live && d && d->previous) {
    const present::ChangesPanel panel = present::changesPanel(
        *d->previous, d->changesIn(app.language()), app.language(), inspect::masker(app.hideIDs()));
    QVariantList lines;
    for (const auto& l : panel.lines)
      lines.push_back(
          QVariantMap{{"text", q(l.text)}, {"color", l.finding ? colors.danger : colors.text}});
    box = {{"shown", true}, {"heading", q(panel.heading)}, {"lines", lines}};
  }
  if (live && d && d->historyError)
    why = q(locales::In(app.language()).HistoryNotStored(d->historyError->text()));
  if (live && d && d->cut)
    why = q(present::cutText(app.language(), *d->cut == Cut::Unplugged, d->title(app.language())));
  page.changes = box;
  page.notice = why;
  page.stored = storedNow;
}

void ReportView::clear() {
  // Every key the page binds to stays present, so that a page without a report binds to
  // empty texts rather than to nothing.
  page.title.clear();
  page.subtitle.clear();
  page.texts.clear();
  for (const char* key : {"overview", "hideIdentifiers", "inspectAgain", "copy", "export",
                          "factsTitle", "manualTitle", "manualHint", "errorsTitle", "deviceGone"})
    page.texts[key] = QString();
  const QColor none(Qt::transparent);
  page.verdict = {
      {"text", QString()}, {"color", none}, {"icon", "check"}, {"chips", QVariantList()}};
  page.facts.clear();
  page.banner = {{"icon", "check"},
                 {"color", none},
                 {"fill", none},
                 {"border", none},
                 {"verdictText", QString()},
                 {"issues", QVariantList()},
                 {"total", QString()},
                 {"time", QString()}};
  page.header.clear();
  table.reset({}, true);
  page.manual.clear();
  page.errors.clear();
}

namespace {

// "Signed by <station> · <fingerprint> · <time>", as the exported forms of this report say it;
// empty where the window has no station key.
std::string signedByLine(const inspect::Report& r, const attest::Station* station) {
  if (!station) return {};
  const auto m = locales::In(r.Lang);
  return m.SignatureSignedBy(station->name.empty() ? m.SignatureUnnamed() : station->name,
                             attest::groupedFingerprint(station->fingerprint),
                             inspect::localClock(r.Time));
}

}  // namespace

void ReportView::rebuild(bool anotherReport) {
  if (!shown) {
    clear();
    return;
  }
  const inspect::Report& r = *shown;
  const auto m = locales::In(r.Lang);
  const inspect::Mask mask = inspect::masker(page.masked);
  auto color = [this](const present::Paint& p) { return paintColor(colors, p); };

  const present::TitleLines title = present::reportTitle(r.Summary);
  page.title = q(title.title);
  page.subtitle = q(title.subtitle);
  page.texts = {
      {"overview", q(m.ActionOverview())},
      {"hideIdentifiers", q(m.ActionHideIdentifiers())},
      {"inspectAgain", q(m.ActionInspectAgain())},
      {"copy", q(m.ActionCopy())},
      {"export", q(m.ActionExport())},
      {"factsTitle", q(m.ReportFactsTitle())},
      {"manualTitle", q(m.SectionManual())},
      {"manualHint", q(m.ManualHint())},
      {"errorsTitle", q(m.ErrorsTitle())},
      {"deviceGone", q(m.ReportDeviceGone())},
      {"signedBy", q(signedByLine(r, app.station()))},
  };

  const present::VerdictCard v = present::verdictCard(r);
  QVariantList chips;
  for (const auto& c : v.chips)
    chips.push_back(QVariantMap{{"text", q(c.text)}, {"color", color(c.paint)}});
  page.verdict = {
      {"text", q(v.text)}, {"color", color(v.paint)}, {"icon", q(v.icon)}, {"chips", chips}};

  page.facts.clear();
  QStringList labels;
  for (const auto& row : present::reportFacts(r, mask)) {
    labels.push_back(q(row.label));
    page.facts.push_back(QVariantMap{
        {"label", q(row.label)}, {"value", q(row.value)}, {"muted", row.valuePaint.has_value()}});
  }
  page.labelWidth = columnWidth(labels, 12, 40, 130);

  const present::ReportBanner b = present::reportBanner(r);
  QVariantList issues;
  for (const auto& i : b.issues)
    issues.push_back(QVariantMap{{"text", q(mask(i.text))}, {"color", color(i.paint)}});
  page.banner = {{"icon", q(b.icon)},
                 {"color", color(b.paint)},
                 {"fill", color(b.fill)},
                 {"border", color(b.border)},
                 {"verdictText", q(b.verdictText)},
                 {"issues", issues},
                 {"total", q(b.total)},
                 {"time", q(b.time)}};

  page.header.clear();
  for (const auto& c : present::checksHeader(r.Lang))
    page.header.push_back(QVariantMap{{"text", q(c.text)}, {"width", c.width}});
  table.reset(present::checksTable(r, mask), anotherReport);
  page.manual = qList(maskedAll(r.Manual, mask));
  page.errors = qList(maskedAll(r.Errors, mask));
}

void ReportView::showOverview() { app.showOverview(device()); }

// From a stored inspection, the phone's live page comes back first and the inspection starts
// from there once the click is over: going from that page straight to the busy panel inside the
// click crashed Qt 6.4's layouts.
void ReportView::inspectAgain() {
  auto d = device();
  if (!d || !d->storedReport) return app.inspectDevice(d);
  if (d->gone) return;
  app.showLive(d);
  App* target = &app;
  app.post([target, d] { target->inspectDevice(d); });
}

// Copy and export read the shown device's report at the click, not what the page was last
// built from, so they can never hand out another phone's report.
// A stored inspection's copy and export are of that stored report.
void ReportView::copy() {
  if (auto r = reportOf(device())) app.copyReport(*r);
}

void ReportView::exportReport() {
  const auto d = device();
  if (auto r = reportOf(d)) app.exportReport(r, d->storedReport ? d->storedDocument : nullptr);
}

void ReportView::backToPhone() { app.showLive(device()); }

}  // namespace velkaro::gui
