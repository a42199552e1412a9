#include "gui/views/report_view.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "gui/present/report/checks_table.h"
#include "gui/present/report/error_page.h"
#include "gui/present/report/history_lines.h"
#include "gui/present/report/history_list.h"
#include "gui/present/report/report_banner.h"
#include "gui/present/report/report_facts.h"
#include "gui/present/report/verdict_card.h"
#include "gui/present/text.h"
#include "gui/rows/notify_field.h"
#include "gui/views/qt_text.h"
#include "inspect/record/report_time.h"
#include "inspect/report/mask.h"
#include "locales/messages.h"

namespace velkaro::gui {
namespace {

// The chips (one per status) and the banner's issues (at most three) have a fixed number of
// places, empty ones hidden: a report with more of them than the one before changes texts
// instead of making items.
constexpr std::size_t kChipPlaces = 5;
constexpr std::size_t kIssuePlaces = 3;
void keepPlaces(std::vector<TextRow>& rows, std::size_t places) {
  rows.resize(std::max(rows.size(), places), TextRow{QString(), QColor(Qt::transparent)});
}

// Notes of the report, masked as the page is, without a colour of their own.
std::vector<TextRow> textRows(const std::vector<std::string>& items, const inspect::Mask& mask) {
  std::vector<TextRow> out;
  out.reserve(items.size());
  for (const std::string& item : items) out.push_back({q(mask(item)), QColor()});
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
    : QObject(parent), app(a), colors(theme), table(new ReportRows(theme, this)) {
  connect(&app, &App::shownChanged, this, &ReportView::refresh);
  connect(&app, &App::languageChanged, this, &ReportView::refresh);
  connect(&app, &App::optionsChanged, this, &ReportView::refresh);
  // Of the devices' own changes, only the shown one's.
  connect(&app, &App::deviceChanged, this, [this](const QString& udid) {
    if (auto d = app.shown(); d && qId(d->dev.UDID) == udid) refresh();
  });
  show(Parts{}, true);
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
  const bool maskedBefore = masked;
  show(historyOf(d));
  if (report != shown || app.hideIDs() != masked || goneNow != gone) {
    // The same inspection in another language, masked otherwise or of an unplugged phone is not
    // another report: the page stays where the person scrolled to.
    const bool another =
        !report || !shown || report->UDID != shown->UDID || report->Time != shown->Time;
    setField(this, gone, goneNow, &ReportView::deviceGoneChanged);
    shown = report;
    masked = app.hideIDs();
    // A page without a report binds to empty texts rather than to nothing.
    show(shown ? partsOf(*shown, masked) : Parts{}, another);
  }
  if (maskedBefore != masked) emit hideIDsChanged();
}

ReportView::HistoryParts ReportView::historyOf(const std::shared_ptr<devState>& d) const {
  HistoryParts out;
  // A stored report is shown as it was: this run's comparison and notice are not about it.
  const bool live = !(d && d->storedReport);
  if (d && !live) {
    const auto m = locales::In(app.language());
    out.stored = {.shown = true,
                  .text = q(present::storedNotice(*d->storedRow, app.language())),
                  .back = q(m.ActionBackToPhone())};
  }
  if (live && d && d->previous) {
    const present::ChangesPanel panel = present::changesPanel(
        *d->previous, d->changesIn(app.language()), app.language(), inspect::masker(app.hideIDs()));
    out.changes.shown = true;
    out.changes.heading = q(panel.heading);
    for (const auto& l : panel.lines)
      out.changes.lines.push_back({q(l.text), l.finding ? colors.danger : colors.text});
  }
  if (live && d && d->historyError)
    out.notice = q(locales::In(app.language()).HistoryNotStored(d->historyError->text()));
  if (live && d && d->cut)
    out.notice =
        q(present::cutText(app.language(), *d->cut == Cut::Unplugged, d->title(app.language())));
  return out;
}

void ReportView::show(HistoryParts parts) {
  changesPanel->set(std::move(parts.changes));
  setField(this, notice, std::move(parts.notice), &ReportView::historyNoticeChanged);
  storedPanel->set(std::move(parts.stored));
}

void ReportView::show(Parts parts, bool anotherReport) {
  setField(this, titleText, std::move(parts.title), &ReportView::titleChanged);
  setField(this, subtitleText, std::move(parts.subtitle), &ReportView::subtitleChanged);
  fixedTexts->set(std::move(parts.texts));
  verdictCard->set(std::move(parts.verdict));
  factRows->assign(std::move(parts.facts));
  setField(this, labelWidth, parts.labelWidth, &ReportView::factsLabelWidthChanged);
  bannerCard->set(std::move(parts.banner));
  columnTitles->assign(std::move(parts.columns));
  table->reset(parts.checks, anotherReport);
  manualItems->set(std::move(parts.manual));
  errorItems->set(std::move(parts.errors));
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

ReportView::Parts ReportView::partsOf(const inspect::Report& r, bool maskIDs) const {
  const auto m = locales::In(r.Lang);
  const inspect::Mask mask = inspect::masker(maskIDs);
  auto color = [this](const present::Paint& p) { return paintColor(colors, p); };
  Parts out;

  const present::TitleLines title = present::reportTitle(r.Summary);
  out.title = q(title.title);
  out.subtitle = q(title.subtitle);
  out.texts = {
      .overview = q(m.ActionOverview()),
      .hideIdentifiers = q(m.ActionHideIdentifiers()),
      .inspectAgain = q(m.ActionInspectAgain()),
      .copy = q(m.ActionCopy()),
      .exportText = q(m.ActionExport()),
      .factsTitle = q(m.ReportFactsTitle()),
      .manualTitle = q(m.SectionManual()),
      .manualHint = q(m.ManualHint()),
      .errorsTitle = q(m.ErrorsTitle()),
      .deviceGone = q(m.ReportDeviceGone()),
      .signedBy = q(signedByLine(r, app.station())),
  };

  const present::VerdictCard v = present::verdictCard(r);
  out.verdict = {q(v.text), color(v.paint), q(v.icon), {}};
  for (const auto& c : v.chips) out.verdict.chips.push_back({q(c.text), color(c.paint)});
  keepPlaces(out.verdict.chips, kChipPlaces);

  QStringList labels;
  for (const auto& row : present::reportFacts(r, mask)) {
    labels.push_back(q(row.label));
    out.facts.push_back({q(row.label), q(row.value), row.valuePaint.has_value()});
  }
  out.labelWidth = columnWidth(labels, 12, 40, 130);

  const present::ReportBanner b = present::reportBanner(r);
  out.banner = {.icon = q(b.icon),
                .color = color(b.paint),
                .fill = color(b.fill),
                .border = color(b.border),
                .verdictText = q(b.verdictText),
                .issues = {},
                .total = q(b.total),
                .time = q(b.time)};
  for (const auto& i : b.issues) out.banner.issues.push_back({q(mask(i.text)), color(i.paint)});
  keepPlaces(out.banner.issues, kIssuePlaces);

  for (const auto& c : present::checksHeader(r.Lang))
    out.columns.push_back({q(c.text), static_cast<qreal>(c.width)});
  out.checks = present::checksTable(r, mask);
  out.manual = textRows(r.Manual, mask);
  out.errors = textRows(r.Errors, mask);
  return out;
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
