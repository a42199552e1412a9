#include "gui/views/overview_view.h"

#include <QFontDatabase>
#include <utility>

#include "gui/present/device_value.h"
#include "gui/present/monospace.h"
#include "gui/present/overview/battery_card.h"
#include "gui/present/overview/battery_details.h"
#include "gui/present/overview/dialog_size.h"
#include "gui/present/overview/icloud_details.h"
#include "gui/present/overview/info_card.h"
#include "gui/present/overview/inspect_card.h"
#include "gui/present/overview/storage_card.h"
#include "gui/present/overview/storage_details.h"
#include "gui/present/report/history_lines.h"
#include "gui/present/report/history_list.h"
#include "gui/present/ring.h"
#include "gui/present/text.h"
#include "gui/views/qt_text.h"
#include "locales/locales.h"
#include "locales/messages.h"

namespace velkaro::gui {
namespace {

DetailDialog detailDialog(OverviewView::Dialog which) {
  switch (which) {
    case OverviewView::Dialog::Details:
      return DetailDialog::Details;
    case OverviewView::Dialog::Battery:
      return DetailDialog::Battery;
    case OverviewView::Dialog::Storage:
      return DetailDialog::Storage;
    case OverviewView::Dialog::ICloud:
      return DetailDialog::ICloud;
    case OverviewView::Dialog::History:
      break;
  }
  return DetailDialog::History;
}

QVariantList fieldList(const std::vector<inspect::Field>& fields, const QColor& text) {
  QVariantList out;
  for (const auto& f : fields) {
    // An empty value hides its row.
    if (f.Value.empty()) continue;
    out.push_back(QVariantMap{
        {"label", q(f.Label)}, {"value", q(f.Value)}, {"color", text}, {"strong", false}});
  }
  return out;
}

}  // namespace

OverviewView::OverviewView(App& a, Palette theme, QObject* parent)
    : QObject(parent),
      app(a),
      colors(theme),
      words(std::make_unique<OverviewTexts>()),
      infoRowItems(std::make_unique<VariantRows>(QList<QByteArray>{
          "key", "kind", "label", "value", "color", "strong", "hasLink", "linkLabel", "linkEnabled",
          "linkExternal", "linkColor", "linkHoverColor"})),
      batteryCard(std::make_unique<OverviewBattery>()),
      storageCard(std::make_unique<OverviewStorage>()),
      inspectionCard(std::make_unique<OverviewInspection>()),
      history(std::make_unique<OverviewHistoryList>()),
      sectionItems(std::make_unique<OverviewSections>()),
      batteryDialog(std::make_unique<OverviewBatteryDetails>()),
      storageDialog(std::make_unique<OverviewStorageDetails>()),
      icloudDialog(std::make_unique<OverviewICloudDetails>()) {
  std::vector<std::string> installed;
  for (const QString& f : QFontDatabase::families()) installed.push_back(f.toStdString());
  monospaced = q(present::monospacedFamily(
      installed, QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString()));
  for (auto signal : {&App::shownChanged, &App::languageChanged, &App::optionsChanged})
    connect(&app, signal, this, &OverviewView::refresh);
  connect(&app, &App::deviceChanged, this, &OverviewView::refreshDevice);
  // The open dialog and the history list change nothing on the page behind them.
  for (auto signal : {&App::dialogChanged, &App::historyListChanged})
    connect(&app, signal, this, &OverviewView::refreshDialogs);
  refresh();
}

void OverviewView::refreshDevice(const QString& udid) {
  auto d = app.shown();
  if (d && q(d->dev.UDID) == udid) refresh();
}

void OverviewView::refresh() {
  const inspect::Mask mask = inspect::masker(app.hideIDs());
  // A page out of sight keeps what it showed: when it is shown again, for this phone or another,
  // its items are changed in place, instead of destroyed now and made again then.
  auto ov = overview();
  if (Inputs now = inputs(ov); (ov || !madeFrom) && now != madeFrom) {
    madeFrom = std::move(now);
    words->setLanguage(app.language());
    if (QString t = makeTitle(); t != titleText) {
      titleText = std::move(t);
      emit titleChanged();
    }
    infoRowItems->set(ov ? makeInfoRows(*ov, mask) : QVariantList());
    batteryCard->set(ov ? makeBattery(*ov) : OverviewBattery::Values());
    storageCard->set(makeStorage(ov.get()));
    inspectionCard->set(ov ? makeInspection(app.shown()) : OverviewInspection::Values());
    sectionItems->set(ov ? makeSections(*ov, mask) : std::vector<OverviewSections::Section>());
    batteryDialog->set(ov ? makeBatteryDetails(*ov, mask) : OverviewBatteryDetails::Values());
    storageDialog->set(ov ? makeStorageDetails(*ov) : OverviewStorageDetails::Values());
    icloudDialog->set(
        ov && ov->ICloud ? rowList(present::syncRows(ov->Lang, *ov->ICloud), mask) : QVariantList(),
        ov && ov->ICloud ? rowList(present::backupRows(ov->Lang, *ov->ICloud), mask)
                         : QVariantList());
  }
  refreshDialogs();
}

void OverviewView::refreshDialogs() {
  const Shown next = makeShown();
  // The list is filled before the dialog is told to show, and emptied after it closed.
  if (next.history)
    history->set(makeHistoryMessage(), makeHistoryRows(inspect::masker(app.hideIDs())));
  const Shown before = std::exchange(shown, next);
  if (before.details != shown.details) emit detailsShownChanged();
  if (before.battery != shown.battery) emit batteryShownChanged();
  if (before.storage != shown.storage) emit storageShownChanged();
  if (before.icloud != shown.icloud) emit icloudShownChanged();
  if (before.history != shown.history) emit historyShownChanged();
  if (!shown.history) history->set({}, {});
}

OverviewView::Inputs OverviewView::inputs(
    const std::shared_ptr<const inspect::Overview>& ov) const {
  Inputs in;
  in.overview = ov.get();
  in.lang = app.language();
  in.hide = app.hideIDs();
  if (auto d = app.shown()) {
    in.device = d.get();
    in.page = d->phase;
    in.report = ov ? d->reportIn(app.language()).get() : nullptr;
    in.gone = d->gone;
    if (d->lastStored) in.lastStored = {{d->lastStored->id, d->lastStored->timeMs}};
    in.name = d->basic.DeviceName;
  }
  return in;
}

std::shared_ptr<const inspect::Overview> OverviewView::overview() const {
  auto d = app.shown();
  // The page, and with it its dialogs, exists only while the shown device is in its overview.
  if (!d || d->phase != phaseOverview) return nullptr;
  return d->overviewIn(app.language());
}

QColor OverviewView::color(const present::Paint& p) const { return paintColor(colors, p); }

QString OverviewView::makeTitle() const {
  auto d = app.shown();
  return d ? q(d->title(app.language())) : QString();
}

QVariantMap OverviewView::rowMap(const present::Row& r, const inspect::Mask& mask) const {
  return {
      {"label", q(r.label)},
      {"value", q(mask(r.value))},
      {"color", r.valuePaint ? color(*r.valuePaint) : colors.text},
      {"strong", r.strong},
  };
}

QVariantList OverviewView::rowList(const std::vector<present::Row>& rows,
                                   const inspect::Mask& mask) const {
  QVariantList out;
  for (const auto& r : rows) out.push_back(rowMap(r, mask));
  return out;
}

QVariantList OverviewView::makeInfoRows(const inspect::Overview& ov,
                                        const inspect::Mask& mask) const {
  QVariantList out;
  for (const auto& r : present::infoRows(ov)) {
    QVariantMap m = rowMap(r.row, mask);
    m["key"] = q(r.key);
    m["kind"] = r.kind == present::InfoRow::Kind::Field    ? "field"
                : r.kind == present::InfoRow::Kind::ICloud ? "icloud"
                                                           : "warranty";
    m["hasLink"] = r.link.has_value();
    // Every role has a value, so that a delegate's required properties are always met.
    m["linkLabel"] = r.link ? q(r.link->label) : QString();
    m["linkEnabled"] = r.link && r.link->enabled;
    m["linkExternal"] = r.link && r.link->externalIcon;
    m["linkColor"] = r.link ? color(present::linkPaint(r.link->enabled, false)) : colors.muted;
    m["linkHoverColor"] = r.link ? color(present::linkPaint(r.link->enabled, true)) : colors.muted;
    out.push_back(m);
  }
  return out;
}

OverviewBattery::Values OverviewView::makeBattery(const inspect::Overview& ov) const {
  present::BatteryCard card = present::batteryCard(ov.Lang, ov.Battery);
  OverviewBattery::Values out;
  out.title = q(card.title);
  out.hasBattery = card.hasBattery;
  out.hasBadge = card.badge.has_value();
  out.note = q(card.note);
  if (card.badge) {
    out.badgeText = q(card.badge->text);
    out.badgeColor = color(card.badge->paint);
    out.bolt = card.badge->bolt;
    out.watts = q(card.badge->watts);
  }
  for (const auto& r : card.rows)
    out.rows.push_back(
        QVariantMap{{"icon", q(r.icon)}, {"label", q(r.label)}, {"value", q(r.value)}});
  return out;
}

OverviewStorage::Values OverviewView::makeStorage(const inspect::Overview* ov) const {
  if (!ov) return {};
  present::StorageCard card = present::storageCard(*ov);
  OverviewStorage::Values out;
  out.shown = card.shown;
  out.title = q(card.title);
  out.hasDetails = card.hasDetails;
  out.showUsage = card.showUsage;
  out.usedFraction = card.usedFraction;
  out.trackColor = tint(colors.text, 0.08);
  out.usedLabel = q(card.used.label);
  out.usedText = q(card.used.text);
  out.usedColor = color(card.used.dot);
  out.freeLabel = q(card.free.label);
  out.freeText = q(card.free.text);
  out.freeColor = color(card.free.dot);
  return out;
}

OverviewInspection::Values OverviewView::makeInspection(
    const std::shared_ptr<devState>& device) const {
  const devState& d = *device;
  auto report = device->reportIn(app.language());
  present::InspectCard card = present::inspectCard(app.language(), report.get());
  OverviewInspection::Values out;
  out.hasReport = report != nullptr;
  out.canInspect = !d.gone;
  out.verdictText = q(card.verdictText);
  out.verdictColor = color(card.verdictPaint);
  out.lastInspected =
      d.lastStored ? q(present::lastInspected(*d.lastStored, app.language())) : QString();
  out.hasHistory = d.lastStored.has_value();
  for (const auto& c : card.categories)
    out.categories.push_back(QVariantMap{
        {"label", q(c.label)},
        {"hasStatus", c.status.has_value()},
        // A category without a status shows "--" in place of its icon.
        {"icon", c.icon.empty() ? QStringLiteral("question") : q(c.icon)},
        {"color", color(c.paint)},
        {"tooltip", q(c.tooltip)},
    });
  return out;
}

QString OverviewView::makeHistoryMessage() const {
  const HistoryList& l = app.historyList();
  const auto m = locales::In(app.language());
  if (l.loading) return q(m.HistoryListLoading());
  if (l.err) return q(m.HistoryUnreadable(l.err->text()));
  if (l.deleted) return q(m.HistoryDeleted());
  if (l.rows.empty()) return q(m.HistoryListEmpty());
  return {};
}

QVariantList OverviewView::makeHistoryRows(const inspect::Mask& mask) const {
  QVariantList rows;
  for (const auto& r : present::historyRows(app.historyList().rows, app.language()))
    rows.push_back(QVariantMap{{"storedId", qint64(r.id)},
                               {"time", q(r.time)},
                               {"verdict", q(r.verdict)},
                               {"color", color(r.verdictPaint)},
                               {"issue", q(mask(r.issue))}});
  return rows;
}

OverviewView::Shown OverviewView::makeShown() const {
  auto ov = overview();
  if (!ov) return {};
  return {
      .details = dialogShown(*ov, DetailDialog::Details),
      .battery = dialogShown(*ov, DetailDialog::Battery),
      .storage = dialogShown(*ov, DetailDialog::Storage),
      .icloud = dialogShown(*ov, DetailDialog::ICloud),
      .history = dialogShown(*ov, DetailDialog::History),
  };
}

bool OverviewView::dialogShown(const inspect::Overview& ov, DetailDialog which) const {
  if (!app.dialogOpen(which)) return false;
  switch (which) {
    case DetailDialog::Battery:
      return ov.Battery.has_value();
    case DetailDialog::Storage:
      return ov.Storage.has_value();
    case DetailDialog::ICloud:
      return ov.ICloud.has_value();
    default:
      return true;
  }
}

std::vector<OverviewSections::Section> OverviewView::makeSections(const inspect::Overview& ov,
                                                                  const inspect::Mask& mask) const {
  std::vector<OverviewSections::Section> out;
  for (const auto& s : ov.Sections) {
    QVariantList fields;
    for (const auto& f : s.Fields) {
      const present::ShownValue v = present::deviceValue(ov.Lang, f.Label, f.Value);
      const QString raw = v.raw.empty() ? QString() : q(locales::In(ov.Lang).DeviceRawWord(v.raw));
      fields.push_back(
          QVariantMap{{"label", q(f.Label)}, {"value", q(mask(v.text))}, {"raw", raw}});
    }
    out.push_back({q(s.Title), q(s.Note), std::move(fields)});
  }
  return out;
}

OverviewBatteryDetails::Values OverviewView::makeBatteryDetails(const inspect::Overview& ov,
                                                                const inspect::Mask& mask) const {
  if (!ov.Battery) return {};
  const inspect::Battery& b = *ov.Battery;
  OverviewBatteryDetails::Values out;
  out.level = b.HasCurrentLevel ? static_cast<int>(b.CurrentPercent) : -1;
  out.chargeRows = rowList(present::chargeRows(ov.Lang, b, true), mask);
  out.healthRows = rowList(present::healthRows(ov.Lang, b), mask);
  out.readings = rowList(present::readingRows(ov.Lang, b), mask);
  if (auto r = present::healthRing(ov.Lang, b)) {
    out.ringShown = true;
    out.ringLabel = q(r->label);
    out.ringFraction = r->fraction;
    out.ringColor = color(r->arcPaint);
  }
  for (const auto& n : present::batteryNotes(ov.Lang, b))
    out.notes.push_back(QVariantMap{{"note", q(n)}});
  return out;
}

OverviewStorageDetails::Values OverviewView::makeStorageDetails(const inspect::Overview& ov) const {
  if (!ov.Storage) return {};
  present::StorageDetails s = present::storageDetails(ov, *ov.Storage);
  OverviewStorageDetails::Values out;
  out.title = q(s.title);
  out.showUsage = s.showUsage;
  out.total = static_cast<double>(ov.Storage->Total);
  out.appsNote = q(s.appsNote);
  out.info = fieldList(ov.Storage->Info, colors.text);
  out.limits = fieldList(ov.Storage->Limits, colors.text);
  for (const auto& u : s.usage)
    out.usage.push_back({q(u.label), static_cast<double>(u.bytes), color(u.paint)});
  for (const auto& l : s.legend)
    out.legend.push_back(
        QVariantMap{{"label", q(l.label)}, {"bytes", q(l.bytes)}, {"color", color(l.paint)}});
  return out;
}

int OverviewView::detailsWidth(int windowWidth) const {
  return present::detailsDialogWidth(windowWidth);
}

int OverviewView::detailsMaxHeight(int windowHeight) const {
  return present::detailsDialogMaxHeight(windowHeight);
}

int OverviewView::detailsColumns(int dialogWidth) const {
  return present::detailsColumns(dialogWidth);
}

void OverviewView::openDialog(Dialog which) {
  if (which == Dialog::History) return app.openHistory();
  app.setDialogOpen(detailDialog(which), true);
}

void OverviewView::openStored(qint64 id) { app.openStored(id); }

void OverviewView::closeDialog(Dialog which) { app.setDialogOpen(detailDialog(which), false); }

void OverviewView::checkWarranty() {
  auto ov = overview();
  if (ov) app.checkWarranty(ov->Summary.Serial, ov->Lang);
}

void OverviewView::inspect() {
  if (auto d = app.shown(); d && d->phase == phaseOverview) app.inspectDevice(d);
}

void OverviewView::viewReport() { app.showReport(app.shown()); }

}  // namespace velkaro::gui
