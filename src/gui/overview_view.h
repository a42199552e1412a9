// OverviewView: the view model of the overview page and its four detail dialogs. Every text,
// colour, visibility and size they show is computed here (through the present functions) from
// the shown device's overview and report in the interface language; the QML only lays it out.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "gui/app.h"
#include "gui/present/rows.h"
#include "gui/theme.h"

namespace velkaro::gui {

class OverviewView : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool hasOverview READ hasOverview NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
  Q_PROPERTY(QVariantList infoRows READ infoRows NOTIFY changed)
  Q_PROPERTY(QVariantMap battery READ battery NOTIFY changed)
  Q_PROPERTY(QVariantMap storage READ storage NOTIFY changed)
  Q_PROPERTY(QVariantMap inspection READ inspection NOTIFY changed)
  // A dialog shows while its flag is set and the data it needs exists.
  Q_PROPERTY(bool detailsShown READ detailsShown NOTIFY changed)
  Q_PROPERTY(bool batteryShown READ batteryShown NOTIFY changed)
  Q_PROPERTY(bool storageShown READ storageShown NOTIFY changed)
  Q_PROPERTY(bool icloudShown READ icloudShown NOTIFY changed)
  Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
  Q_PROPERTY(QVariantMap batteryDetails READ batteryDetails NOTIFY changed)
  Q_PROPERTY(QVariantMap storageDetails READ storageDetails NOTIFY changed)
  Q_PROPERTY(QVariantMap icloudDetails READ icloudDetails NOTIFY changed)
  Q_PROPERTY(QString monospacedFamily READ monospacedFamily CONSTANT)

 public:
  OverviewView(App& app, Theme theme, QObject* parent = nullptr);

  bool hasOverview() const;
  QString title() const;
  QVariantMap texts() const;
  QVariantList infoRows() const;
  QVariantMap battery() const;
  QVariantMap storage() const;
  QVariantMap inspection() const;
  bool detailsShown() const;
  bool batteryShown() const;
  bool storageShown() const;
  bool icloudShown() const;
  QVariantList sections() const;
  QVariantMap batteryDetails() const;
  QVariantMap storageDetails() const;
  QVariantMap icloudDetails() const;
  QString monospacedFamily() const;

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

 signals:
  void changed();

 private:
  std::shared_ptr<const inspect::Overview> overview() const;
  QColor color(const present::Paint& p) const;
  QVariantMap rowMap(const present::Row& r) const;
  QVariantList rowList(const std::vector<present::Row>& rows) const;

  App& app;
  Theme colors;
};

}  // namespace velkaro::gui
