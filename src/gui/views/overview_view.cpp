#include "gui/views/overview_view.h"

#include <QFontDatabase>
#include <utility>

#include "gui/present/battery_card.h"
#include "gui/present/battery_details.h"
#include "gui/present/device_value.h"
#include "gui/present/dialog_size.h"
#include "gui/present/history_lines.h"
#include "gui/present/history_list.h"
#include "gui/present/icloud_details.h"
#include "gui/present/info_card.h"
#include "gui/present/inspect_card.h"
#include "gui/present/monospace.h"
#include "gui/present/ring.h"
#include "gui/present/storage_card.h"
#include "gui/present/storage_details.h"
#include "gui/present/text.h"
#include "gui/views/qt_text.h"
#include "locales/locales.h"
#include "locales/messages.h"

namespace velkaro::gui {
namespace {

constexpr const char* kTextKeys[] = {
    "actionDetails",    "actionBatteryDetails", "actionStorageDetails", "inspectCardTitle",
    "actionViewReport", "actionInspectAgain",   "actionInspect",        "overviewHint",
    "actionClose",      "batteryDetailsTitle",  "iCloudDetailsTitle",   "iCloudSyncTitle",
    "iCloudSyncNote",   "storageInfoTitle",     "storageLimitsTitle",   "actionHistory",
    "historyListTitle",
};

std::optional<DetailDialog> dialogNamed(const QString& name) {
  if (name == "details") return DetailDialog::Details;
  if (name == "battery") return DetailDialog::Battery;
  if (name == "storage") return DetailDialog::Storage;
  if (name == "icloud") return DetailDialog::ICloud;
  if (name == "history") return DetailDialog::History;
  return std::nullopt;
}

QVariantList fieldList(const std::vector<inspect::Field>& fields) {
  QVariantList out;
  for (const auto& f : fields) {
    // An empty value hides its row.
    if (f.Value.empty()) continue;
    out.push_back(QVariantMap{{"label", q(f.Label)}, {"value", q(f.Value)}});
  }
  return out;
}

}  // namespace

OverviewView::OverviewView(App& a, Palette theme, QObject* parent)
    : QObject(parent), app(a), colors(theme) {
  std::vector<std::string> installed;
  for (const QString& f : QFontDatabase::families()) installed.push_back(f.toStdString());
  monospaced = q(present::monospacedFamily(
      installed, QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString()));
  connect(&app, &App::changed, this, &OverviewView::refresh);
  refresh();
}

void OverviewView::updateMask() {
  auto d = app.shown();
  const inspect::RawData* record = d ? (d->raw ? d->raw.get() : d->info.get()) : nullptr;
  MaskKey key{d.get(), record, app.hideIDs()};
  if (key == maskKey) return;
  maskKey = key;
  idMask = inspect::masker(key.hide);
}

void OverviewView::refresh() {
  updateMask();
  // A page out of sight keeps what it showed: when it is shown again, for this phone or another,
  // its items are changed in place, instead of destroyed now and made again then. At the start
  // it is made without an overview, so that every key the page binds to is there.
  Snapshot next = now;
  if (overview() != nullptr || now.texts.isEmpty()) {
    next.title = makeTitle();
    next.texts = makeTexts();
    next.infoRows = makeInfoRows();
    next.battery = makeBattery();
    next.storage = makeStorage();
    next.inspection = makeInspection();
    next.sections = makeSections();
    next.batteryDetails = makeBatteryDetails();
    next.storageDetails = makeStorageDetails();
    next.icloudDetails = makeICloudDetails();
  }
  next.detailsShown = dialogShown(DetailDialog::Details);
  next.batteryShown = dialogShown(DetailDialog::Battery);
  next.storageShown = dialogShown(DetailDialog::Storage);
  next.icloudShown = dialogShown(DetailDialog::ICloud);
  next.historyShown = dialogShown(DetailDialog::History);
  next.historyList = next.historyShown ? makeHistoryList() : QVariantMap();
  if (next == now) return;
  const Snapshot before = std::exchange(now, std::move(next));
  infoRowItems.set(now.infoRows);
  batteryRowItems.set(now.battery.value("rows").toList());
  categoryItems.set(now.inspection.value("categories").toList());
  storageAmountItems.set(
      now.storage.value("showUsage").toBool()
          ? QVariantList{now.storage.value("used"), QVariant(), now.storage.value("free")}
          : QVariantList{});
  // Announced once all of it is in place: a binding may read another of the properties.
  announce(before);
}

void OverviewView::announce(const Snapshot& before) {
  if (before.title != now.title) emit titleChanged();
  if (before.texts != now.texts) emit textsChanged();
  if (before.infoRows != now.infoRows) emit infoRowsChanged();
  if (before.battery != now.battery) emit batteryChanged();
  if (before.storage != now.storage) emit storageChanged();
  if (before.inspection != now.inspection) emit inspectionChanged();
  if (before.detailsShown != now.detailsShown) emit detailsShownChanged();
  if (before.batteryShown != now.batteryShown) emit batteryShownChanged();
  if (before.storageShown != now.storageShown) emit storageShownChanged();
  if (before.icloudShown != now.icloudShown) emit icloudShownChanged();
  if (before.historyShown != now.historyShown) emit historyShownChanged();
  if (before.historyList != now.historyList) emit historyListChanged();
  if (before.sections != now.sections) emit sectionsChanged();
  if (before.batteryDetails != now.batteryDetails) emit batteryDetailsChanged();
  if (before.storageDetails != now.storageDetails) emit storageDetailsChanged();
  if (before.icloudDetails != now.icloudDetails) emit icloudDetailsChanged();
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
  if (!d) return {};
  d->overviewIn(app.language());  // its summary may name the device
  return q(d->title(app.language()));
}

QVariantMap OverviewView::makeTexts() const { return catalogueTexts(app.language(), kTextKeys); }

QVariantMap OverviewView::rowMap(const present::Row& r) const {
  return {
      {"label", q(r.label)},
      {"value", q(idMask(r.value))},
      {"color", r.valuePaint ? color(*r.valuePaint) : colors.text},
      {"strong", r.strong},
  };
}

QVariantList OverviewView::rowList(const std::vector<present::Row>& rows) const {
  QVariantList out;
  for (const auto& r : rows) out.push_back(rowMap(r));
  return out;
}

QVariantList OverviewView::makeInfoRows() const {
  auto ov = overview();
  if (!ov) return {};
  QVariantList out;
  for (const auto& r : present::infoRows(*ov)) {
    QVariantMap m = rowMap(r.row);
    m["key"] = q(r.key);
    m["kind"] = r.kind == present::InfoRow::Kind::Field    ? "field"
                : r.kind == present::InfoRow::Kind::ICloud ? "icloud"
                                                           : "warranty";
    m["hasLink"] = r.link.has_value();
    if (r.link) {
      m["linkLabel"] = q(r.link->label);
      m["linkEnabled"] = r.link->enabled;
      m["linkExternal"] = r.link->externalIcon;
      m["linkColor"] = color(present::linkPaint(r.link->enabled, false));
      m["linkHoverColor"] = color(present::linkPaint(r.link->enabled, true));
    }
    out.push_back(m);
  }
  return out;
}

QVariantMap OverviewView::makeBattery() const {
  auto ov = overview();
  if (!ov) return {};
  present::BatteryCard card = present::batteryCard(ov->Lang, ov->Battery);
  QVariantMap out{
      {"title", q(card.title)},
      {"hasBattery", card.hasBattery},
      {"hasBadge", card.badge.has_value()},
      {"note", q(card.note)},
  };
  if (card.badge) {
    out["badgeText"] = q(card.badge->text);
    out["badgeColor"] = color(card.badge->paint);
    out["bolt"] = card.badge->bolt;
    out["watts"] = q(card.badge->watts);
  }
  QVariantList rows;
  for (const auto& r : card.rows)
    rows.push_back(QVariantMap{{"icon", q(r.icon)}, {"label", q(r.label)}, {"value", q(r.value)}});
  out["rows"] = rows;
  return out;
}

QVariantMap OverviewView::makeStorage() const {
  auto ov = overview();
  if (!ov) return {{"shown", false}};
  present::StorageCard card = present::storageCard(*ov);
  auto amount = [&](const present::StorageAmount& a) {
    return QVariantMap{{"label", q(a.label)}, {"text", q(a.text)}, {"color", color(a.dot)}};
  };
  return {
      {"shown", card.shown},
      {"title", q(card.title)},
      {"hasDetails", card.hasDetails},
      {"showUsage", card.showUsage},
      {"usedFraction", card.usedFraction},
      {"used", amount(card.used)},
      {"free", amount(card.free)},
      {"trackColor", tint(colors.text, 0.08)},
  };
}

QVariantMap OverviewView::makeInspection() const {
  auto d = app.shown();
  if (!overview()) return {};
  auto report = d->reportIn(app.language());
  present::InspectCard card = present::inspectCard(app.language(), report.get());
  QVariantList categories;
  for (const auto& c : card.categories)
    categories.push_back(QVariantMap{
        {"label", q(c.label)},
        {"hasStatus", c.status.has_value()},
        {"icon", q(c.icon)},
        {"color", color(c.paint)},
        {"tooltip", q(c.tooltip)},
    });
  const std::string last =
      d->lastStored ? present::lastInspected(*d->lastStored, app.language()) : std::string();
  return {
      {"hasReport", report != nullptr},
      {"canInspect", !d->gone},
      {"verdictText", q(card.verdictText)},
      {"verdictColor", color(card.verdictPaint)},
      {"categories", categories},
      {"lastInspected", q(last)},
      {"hasHistory", d->lastStored.has_value()},
  };
}

QVariantMap OverviewView::makeHistoryList() const {
  const HistoryList& l = app.historyList();
  const auto m = locales::In(app.language());
  QString message;
  if (l.loading)
    message = q(m.HistoryListLoading());
  else if (l.err)
    message = q(m.HistoryUnreadable(l.err->text()));
  else if (l.deleted)
    message = q(m.HistoryDeleted());
  else if (l.rows.empty())
    message = q(m.HistoryListEmpty());
  QVariantList rows;
  for (const auto& r : present::historyRows(l.rows, app.language()))
    rows.push_back(QVariantMap{{"id", qint64(r.id)},
                               {"time", q(r.time)},
                               {"verdict", q(r.verdict)},
                               {"color", color(r.verdictPaint)},
                               {"issue", q(idMask(r.issue))}});
  return {{"message", message}, {"rows", rows}};
}

bool OverviewView::dialogShown(DetailDialog which) const {
  auto ov = overview();
  if (!ov || !app.dialogOpen(which)) return false;
  switch (which) {
    case DetailDialog::Battery:
      return ov->Battery.has_value();
    case DetailDialog::Storage:
      return ov->Storage.has_value();
    case DetailDialog::ICloud:
      return ov->ICloud.has_value();
    default:
      return true;
  }
}

QVariantList OverviewView::makeSections() const {
  auto ov = overview();
  if (!ov) return {};
  QVariantList out;
  for (const auto& s : ov->Sections) {
    QVariantList fields;
    for (const auto& f : s.Fields) {
      const present::ShownValue v = present::deviceValue(ov->Lang, f.Label, f.Value);
      const QString raw = v.raw.empty() ? QString() : q(locales::In(ov->Lang).DeviceRawWord(v.raw));
      fields.push_back(
          QVariantMap{{"label", q(f.Label)}, {"value", q(idMask(v.text))}, {"raw", raw}});
    }
    out.push_back(QVariantMap{{"title", q(s.Title)}, {"note", q(s.Note)}, {"fields", fields}});
  }
  return out;
}

QVariantMap OverviewView::makeBatteryDetails() const {
  auto ov = overview();
  if (!ov || !ov->Battery) return {};
  const inspect::Battery& b = *ov->Battery;
  QVariantMap ring{{"shown", false}};
  if (auto r = present::healthRing(ov->Lang, b))
    ring = {{"shown", true},
            {"label", q(r->label)},
            {"fraction", r->fraction},
            {"color", color(r->arcPaint)}};
  QStringList notes;
  for (const auto& n : present::batteryNotes(ov->Lang, b)) notes.push_back(q(n));
  return {
      {"level", b.HasCurrentLevel ? static_cast<int>(b.CurrentPercent) : -1},
      {"chargeRows", rowList(present::chargeRows(ov->Lang, b, true))},
      {"healthRows", rowList(present::healthRows(ov->Lang, b))},
      {"ring", ring},
      {"readings", rowList(present::readingRows(ov->Lang, b))},
      {"notes", notes},
  };
}

QVariantMap OverviewView::makeStorageDetails() const {
  auto ov = overview();
  if (!ov || !ov->Storage) return {};
  present::StorageDetails s = present::storageDetails(*ov, *ov->Storage);
  QVariantList usage, legend;
  for (const auto& u : s.usage)
    usage.push_back(QVariantMap{
        {"label", q(u.label)}, {"bytes", static_cast<double>(u.bytes)}, {"color", color(u.paint)}});
  for (const auto& l : s.legend)
    legend.push_back(
        QVariantMap{{"label", q(l.label)}, {"bytes", q(l.bytes)}, {"color", color(l.paint)}});
  return {
      {"title", q(s.title)},
      {"showUsage", s.showUsage},
      {"total", static_cast<double>(ov->Storage->Total)},
      {"usage", usage},
      {"legend", legend},
      {"appsNote", q(s.appsNote)},
      {"info", fieldList(ov->Storage->Info)},
      {"limits", fieldList(ov->Storage->Limits)},
  };
}

QVariantMap OverviewView::makeICloudDetails() const {
  auto ov = overview();
  if (!ov || !ov->ICloud) return {};
  return {
      {"sync", rowList(present::syncRows(ov->Lang, *ov->ICloud))},
      {"backup", rowList(present::backupRows(ov->Lang, *ov->ICloud))},
  };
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

void OverviewView::openDialog(const QString& name) {
  auto which = dialogNamed(name);
  if (which == DetailDialog::History) return app.openHistory();
  if (which) app.setDialogOpen(*which, true);
}

void OverviewView::openStored(qint64 id) { app.openStored(id); }

void OverviewView::closeDialog(const QString& name) {
  if (auto which = dialogNamed(name)) app.setDialogOpen(*which, false);
}

void OverviewView::checkWarranty() {
  auto ov = overview();
  if (ov) app.checkWarranty(ov->Summary.Serial, ov->Lang);
}

void OverviewView::inspect() {
  if (auto d = app.shown(); d && d->phase == phaseOverview) app.inspectDevice(d);
}

void OverviewView::viewReport() { app.showReport(app.shown()); }

}  // namespace velkaro::gui
