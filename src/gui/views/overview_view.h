// OverviewView: the view model of the overview page and its four detail dialogs. Every text,
// colour, visibility and size they show is computed here (through the present functions) from
// the shown device's overview and report in the interface language; the QML only lays it out.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "gui/controller/app.h"
#include "gui/present/rows.h"
#include "gui/theme/theme.h"
#include "gui/views/variant_rows.h"
#include "inspect/report/mask.h"

class QQmlEngine;
class QJSEngine;

namespace velkaro::gui {

class OverviewView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
  Q_PROPERTY(QVariantList infoRows READ infoRows NOTIFY infoRowsChanged)
  Q_PROPERTY(QVariantMap battery READ battery NOTIFY batteryChanged)
  Q_PROPERTY(QVariantMap storage READ storage NOTIFY storageChanged)
  Q_PROPERTY(QVariantMap inspection READ inspection NOTIFY inspectionChanged)
  // A dialog shows while its flag is set and the data it needs exists.
  Q_PROPERTY(bool detailsShown READ detailsShown NOTIFY detailsShownChanged)
  Q_PROPERTY(bool batteryShown READ batteryShown NOTIFY batteryShownChanged)
  Q_PROPERTY(bool storageShown READ storageShown NOTIFY storageShownChanged)
  Q_PROPERTY(bool icloudShown READ icloudShown NOTIFY icloudShownChanged)
  // The list of the phone's stored inspections: {message, rows: [{id, time, verdict, color,
  // issue}]}, the message saying it is being read, empty, or unreadable.
  Q_PROPERTY(bool historyShown READ historyShown NOTIFY historyShownChanged)
  Q_PROPERTY(QVariantMap historyList READ historyList NOTIFY historyListChanged)
  Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)
  Q_PROPERTY(QVariantMap batteryDetails READ batteryDetails NOTIFY batteryDetailsChanged)
  Q_PROPERTY(QVariantMap storageDetails READ storageDetails NOTIFY storageDetailsChanged)
  Q_PROPERTY(QVariantMap icloudDetails READ icloudDetails NOTIFY icloudDetailsChanged)
  Q_PROPERTY(QString monospacedFamily READ monospacedFamily CONSTANT)
  // The page's lists as models updated in place (the same rows as infoRows, battery.rows,
  // inspection.categories and storage's used and free amounts with a gap between): a switch to
  // another phone changes their items rather than remaking them.
  Q_PROPERTY(QAbstractItemModel* infoRowsModel READ infoRowsModel CONSTANT)
  Q_PROPERTY(QAbstractItemModel* batteryRowsModel READ batteryRowsModel CONSTANT)
  Q_PROPERTY(QAbstractItemModel* categoriesModel READ categoriesModel CONSTANT)
  Q_PROPERTY(QAbstractItemModel* storageAmountsModel READ storageAmountsModel CONSTANT)

 public:
  // The instance the window's owner gave this engine (window_models.h): every window has its own.
  static OverviewView* create(QQmlEngine* engine, QJSEngine*);
  OverviewView(App& app, Palette theme, QObject* parent = nullptr);

  QString title() const { return now.title; }
  QVariantMap texts() const { return now.texts; }
  QVariantList infoRows() const { return now.infoRows; }
  QVariantMap battery() const { return now.battery; }
  QVariantMap storage() const { return now.storage; }
  QVariantMap inspection() const { return now.inspection; }
  bool detailsShown() const { return now.detailsShown; }
  bool batteryShown() const { return now.batteryShown; }
  bool storageShown() const { return now.storageShown; }
  bool icloudShown() const { return now.icloudShown; }
  bool historyShown() const { return now.historyShown; }
  QVariantMap historyList() const { return now.historyList; }
  QVariantList sections() const { return now.sections; }
  QVariantMap batteryDetails() const { return now.batteryDetails; }
  QVariantMap storageDetails() const { return now.storageDetails; }
  QVariantMap icloudDetails() const { return now.icloudDetails; }
  QString monospacedFamily() const { return monospaced; }
  QAbstractItemModel* infoRowsModel() { return &infoRowItems; }
  QAbstractItemModel* batteryRowsModel() { return &batteryRowItems; }
  QAbstractItemModel* categoriesModel() { return &categoryItems; }
  QAbstractItemModel* storageAmountsModel() { return &storageAmountItems; }

  // The device details dialog's size and columns for a window of the given size.
  Q_INVOKABLE int detailsWidth(int windowWidth) const;
  Q_INVOKABLE int detailsMaxHeight(int windowHeight) const;
  Q_INVOKABLE int detailsColumns(int dialogWidth) const;

  // "details", "battery", "storage" or "icloud".
  Q_INVOKABLE void openDialog(const QString& name);
  Q_INVOKABLE void closeDialog(const QString& name);
  Q_INVOKABLE void checkWarranty();
  Q_INVOKABLE void inspect();
  Q_INVOKABLE void viewReport();
  // The history list's row: the stored inspection opens read-only.
  Q_INVOKABLE void openStored(qint64 id);

 signals:
  // One signal for each property, sent only when its value changed: a binding of the page
  // evaluates again only for what it shows, not for every change of the phone.
  void titleChanged();
  void textsChanged();
  void infoRowsChanged();
  void batteryChanged();
  void storageChanged();
  void inspectionChanged();
  void detailsShownChanged();
  void batteryShownChanged();
  void storageShownChanged();
  void icloudShownChanged();
  void historyShownChanged();
  void historyListChanged();
  void sectionsChanged();
  void batteryDetailsChanged();
  void storageDetailsChanged();
  void icloudDetailsChanged();

 private:
  // Everything the page and its dialogs show, computed once per change of the controller's
  // state; the page is told only what of it changed, so that its lists are not remade for
  // changes elsewhere (another device's progress, a toast).
  struct Snapshot {
    QString title;
    QVariantMap texts;
    QVariantList infoRows;
    QVariantMap battery, storage, inspection;
    bool detailsShown = false, batteryShown = false, storageShown = false, icloudShown = false;
    bool historyShown = false;
    QVariantMap historyList;
    QVariantList sections;
    QVariantMap batteryDetails, storageDetails, icloudDetails;

    bool operator==(const Snapshot&) const = default;
  };
  void refresh();
  // Sends the signal of each property that differs from `before`.
  void announce(const Snapshot& before);
  // The mask for the shown device's texts; rebuilt only when the device, its record or the
  // setting changed.
  void updateMask();

  QString makeTitle() const;
  QVariantMap makeTexts() const;
  QVariantList makeInfoRows() const;
  QVariantMap makeBattery() const;
  QVariantMap makeStorage() const;
  QVariantMap makeInspection() const;
  bool dialogShown(DetailDialog which) const;
  QVariantList makeSections() const;
  QVariantMap makeBatteryDetails() const;
  QVariantMap makeStorageDetails() const;
  QVariantMap makeICloudDetails() const;
  QVariantMap makeHistoryList() const;
  std::shared_ptr<const inspect::Overview> overview() const;
  QColor color(const present::Paint& p) const;
  QVariantMap rowMap(const present::Row& r) const;
  QVariantList rowList(const std::vector<present::Row>& rows) const;

  App& app;
  Palette colors;
  QString monospaced;
  Snapshot now;
  VariantRows infoRowItems, batteryRowItems, categoryItems, storageAmountItems;
  inspect::Mask idMask = inspect::masker(false);
  struct MaskKey {
    const void* device = nullptr;
    const void* record = nullptr;
    bool hide = false;
    bool operator==(const MaskKey&) const = default;
  } maskKey;
};

}  // namespace velkaro::gui
