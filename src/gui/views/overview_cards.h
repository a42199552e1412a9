// The overview page's three side cards as typed objects: each keeps its values and tells only
// what of it changed, so that a change elsewhere re-evaluates none of its bindings. Their lists
// are role-based models changed in place.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>

#include "gui/rows/variant_rows.h"

namespace velkaro::gui {

// The battery card: the level badge with the charging power, and the rows or the note.
class OverviewBattery : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the overview")
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(bool hasBattery READ hasBattery NOTIFY hasBatteryChanged)
  Q_PROPERTY(bool hasBadge READ hasBadge NOTIFY hasBadgeChanged)
  Q_PROPERTY(QString badgeText READ badgeText NOTIFY badgeTextChanged)
  Q_PROPERTY(QColor badgeColor READ badgeColor NOTIFY badgeColorChanged)
  Q_PROPERTY(bool bolt READ bolt NOTIFY boltChanged)
  Q_PROPERTY(QString watts READ watts NOTIFY wattsChanged)
  Q_PROPERTY(QString note READ note NOTIFY noteChanged)
  // Roles icon, label, value.
  Q_PROPERTY(velkaro::gui::VariantRows* rows READ rows CONSTANT)

 public:
  struct Values {
    QString title;
    bool hasBattery = false, hasBadge = false;
    QString badgeText;
    QColor badgeColor = Qt::transparent;
    bool bolt = false;
    QString watts, note;
    QVariantList rows;
    bool operator==(const Values&) const = default;
  };

  explicit OverviewBattery(QObject* parent = nullptr);

  QString title() const { return now.title; }
  bool hasBattery() const { return now.hasBattery; }
  bool hasBadge() const { return now.hasBadge; }
  QString badgeText() const { return now.badgeText; }
  QColor badgeColor() const { return now.badgeColor; }
  bool bolt() const { return now.bolt; }
  QString watts() const { return now.watts; }
  QString note() const { return now.note; }
  VariantRows* rows() { return &rowItems; }

  void set(Values next);

 signals:
  void titleChanged();
  void hasBatteryChanged();
  void hasBadgeChanged();
  void badgeTextChanged();
  void badgeColorChanged();
  void boltChanged();
  void wattsChanged();
  void noteChanged();

 private:
  Values now;
  VariantRows rowItems;
};

// The storage card: its title with the capacity and, while the free space is plausible, the used
// share as a bar with the used and free amounts.
class OverviewStorage : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the overview")
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(bool hasDetails READ hasDetails NOTIFY hasDetailsChanged)
  Q_PROPERTY(bool showUsage READ showUsage NOTIFY showUsageChanged)
  Q_PROPERTY(double usedFraction READ usedFraction NOTIFY usedFractionChanged)
  Q_PROPERTY(QColor trackColor READ trackColor NOTIFY trackColorChanged)
  Q_PROPERTY(QString usedLabel READ usedLabel NOTIFY usedLabelChanged)
  Q_PROPERTY(QString usedText READ usedText NOTIFY usedTextChanged)
  Q_PROPERTY(QColor usedColor READ usedColor NOTIFY usedColorChanged)
  Q_PROPERTY(QString freeLabel READ freeLabel NOTIFY freeLabelChanged)
  Q_PROPERTY(QString freeText READ freeText NOTIFY freeTextChanged)
  Q_PROPERTY(QColor freeColor READ freeColor NOTIFY freeColorChanged)

 public:
  struct Values {
    bool shown = false;
    QString title;
    bool hasDetails = false, showUsage = false;
    double usedFraction = 0;
    QColor trackColor = Qt::transparent;
    QString usedLabel, usedText;
    QColor usedColor = Qt::transparent;
    QString freeLabel, freeText;
    QColor freeColor = Qt::transparent;
    bool operator==(const Values&) const = default;
  };

  using QObject::QObject;

  bool shown() const { return now.shown; }
  QString title() const { return now.title; }
  bool hasDetails() const { return now.hasDetails; }
  bool showUsage() const { return now.showUsage; }
  double usedFraction() const { return now.usedFraction; }
  QColor trackColor() const { return now.trackColor; }
  QString usedLabel() const { return now.usedLabel; }
  QString usedText() const { return now.usedText; }
  QColor usedColor() const { return now.usedColor; }
  QString freeLabel() const { return now.freeLabel; }
  QString freeText() const { return now.freeText; }
  QColor freeColor() const { return now.freeColor; }

  void set(Values next);

 signals:
  void shownChanged();
  void titleChanged();
  void hasDetailsChanged();
  void showUsageChanged();
  void usedFractionChanged();
  void trackColorChanged();
  void usedLabelChanged();
  void usedTextChanged();
  void usedColorChanged();
  void freeLabelChanged();
  void freeTextChanged();
  void freeColorChanged();

 private:
  Values now;
};

// The inspection card: the verdict and one status per category once a report exists, the last
// stored inspection, and whether Inspect may start.
class OverviewInspection : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the overview")
  Q_PROPERTY(bool hasReport READ hasReport NOTIFY hasReportChanged)
  Q_PROPERTY(bool canInspect READ canInspect NOTIFY canInspectChanged)
  Q_PROPERTY(QString verdictText READ verdictText NOTIFY verdictTextChanged)
  Q_PROPERTY(QColor verdictColor READ verdictColor NOTIFY verdictColorChanged)
  Q_PROPERTY(QString lastInspected READ lastInspected NOTIFY lastInspectedChanged)
  Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY hasHistoryChanged)
  // Roles label, hasStatus, icon, color, tooltip.
  Q_PROPERTY(velkaro::gui::VariantRows* categories READ categories CONSTANT)

 public:
  struct Values {
    bool hasReport = false, canInspect = false;
    QString verdictText;
    QColor verdictColor = Qt::transparent;
    QString lastInspected;
    bool hasHistory = false;
    QVariantList categories;
    bool operator==(const Values&) const = default;
  };

  explicit OverviewInspection(QObject* parent = nullptr);

  bool hasReport() const { return now.hasReport; }
  bool canInspect() const { return now.canInspect; }
  QString verdictText() const { return now.verdictText; }
  QColor verdictColor() const { return now.verdictColor; }
  QString lastInspected() const { return now.lastInspected; }
  bool hasHistory() const { return now.hasHistory; }
  VariantRows* categories() { return &categoryItems; }

  void set(Values next);

 signals:
  void hasReportChanged();
  void canInspectChanged();
  void verdictTextChanged();
  void verdictColorChanged();
  void lastInspectedChanged();
  void hasHistoryChanged();

 private:
  Values now;
  VariantRows categoryItems;
};

}  // namespace velkaro::gui
