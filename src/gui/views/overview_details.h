// The overview's detail dialogs and its list of stored inspections as typed objects: each keeps
// its values, tells only what of it changed, and keeps its lists as role-based models changed in
// place. A key-value row has the roles label, value, color and strong.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include "gui/drawn/storage_bar_item.h"
#include "gui/rows/variant_rows.h"

namespace velkaro::gui {

// The roles of a key-value row of a dialog.
inline const QList<QByteArray> kKeyValueRoles{"label", "value", "color", "strong"};

// Battery details: the drawn level, the charge and health rows with the ring, every reading, then
// the notes.
class OverviewBatteryDetails : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the overview")
  // -1 without a current level.
  Q_PROPERTY(int level READ level NOTIFY levelChanged)
  Q_PROPERTY(velkaro::gui::VariantRows* chargeRows READ chargeRows CONSTANT)
  Q_PROPERTY(velkaro::gui::VariantRows* healthRows READ healthRows CONSTANT)
  Q_PROPERTY(velkaro::gui::VariantRows* readings READ readings CONSTANT)
  Q_PROPERTY(bool ringShown READ ringShown NOTIFY ringShownChanged)
  Q_PROPERTY(QString ringLabel READ ringLabel NOTIFY ringLabelChanged)
  Q_PROPERTY(double ringFraction READ ringFraction NOTIFY ringFractionChanged)
  Q_PROPERTY(QColor ringColor READ ringColor NOTIFY ringColorChanged)
  // Role note.
  Q_PROPERTY(velkaro::gui::VariantRows* notes READ notes CONSTANT)

 public:
  struct Values {
    int level = -1;
    QVariantList chargeRows, healthRows, readings;
    bool ringShown = false;
    QString ringLabel;
    double ringFraction = 0;
    QColor ringColor = Qt::transparent;
    QVariantList notes;
    bool operator==(const Values&) const = default;
  };

  explicit OverviewBatteryDetails(QObject* parent = nullptr);

  int level() const { return now.level; }
  VariantRows* chargeRows() { return &chargeItems; }
  VariantRows* healthRows() { return &healthItems; }
  VariantRows* readings() { return &readingItems; }
  bool ringShown() const { return now.ringShown; }
  QString ringLabel() const { return now.ringLabel; }
  double ringFraction() const { return now.ringFraction; }
  QColor ringColor() const { return now.ringColor; }
  VariantRows* notes() { return &noteItems; }

  void set(Values next);

 signals:
  void levelChanged();
  void ringShownChanged();
  void ringLabelChanged();
  void ringFractionChanged();
  void ringColorChanged();

 private:
  Values now;
  VariantRows chargeItems, healthItems, readingItems, noteItems;
};

// Storage details: the usage bar with its legend, then the storage chip's facts and its limits.
class OverviewStorageDetails : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the overview")
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(bool showUsage READ showUsage NOTIFY showUsageChanged)
  // The bytes the usage shares are taken of.
  Q_PROPERTY(double total READ total NOTIFY totalChanged)
  Q_PROPERTY(QList<velkaro::gui::StorageShare> usage READ usage NOTIFY usageChanged)
  // Roles label, bytes (a text), color.
  Q_PROPERTY(velkaro::gui::VariantRows* legend READ legend CONSTANT)
  Q_PROPERTY(QString appsNote READ appsNote NOTIFY appsNoteChanged)
  // Key-value rows; empty hides its card.
  Q_PROPERTY(velkaro::gui::VariantRows* info READ info CONSTANT)
  Q_PROPERTY(velkaro::gui::VariantRows* limits READ limits CONSTANT)

 public:
  struct Values {
    QString title;
    bool showUsage = false;
    double total = 0;
    QList<StorageShare> usage;
    QVariantList legend;
    QString appsNote;
    QVariantList info, limits;
    bool operator==(const Values&) const = default;
  };

  explicit OverviewStorageDetails(QObject* parent = nullptr);

  QString title() const { return now.title; }
  bool showUsage() const { return now.showUsage; }
  double total() const { return now.total; }
  QList<StorageShare> usage() const { return now.usage; }
  VariantRows* legend() { return &legendItems; }
  QString appsNote() const { return now.appsNote; }
  VariantRows* info() { return &infoItems; }
  VariantRows* limits() { return &limitItems; }

  void set(Values next);

 signals:
  void titleChanged();
  void showUsageChanged();
  void totalChanged();
  void usageChanged();
  void appsNoteChanged();

 private:
  Values now;
  VariantRows legendItems, infoItems, limitItems;
};

// iCloud details: what the device syncs, and its backup, as key-value rows.
class OverviewICloudDetails : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the overview")
  Q_PROPERTY(velkaro::gui::VariantRows* sync READ sync CONSTANT)
  Q_PROPERTY(velkaro::gui::VariantRows* backup READ backup CONSTANT)

 public:
  explicit OverviewICloudDetails(QObject* parent = nullptr);

  VariantRows* sync() { return &syncItems; }
  VariantRows* backup() { return &backupItems; }

  void set(const QVariantList& syncRows, const QVariantList& backupRows);

 private:
  VariantRows syncItems, backupItems;
};

// The list of the phone's stored inspections, newest first, and the message that says it is
// being read, empty, or unreadable.
class OverviewHistoryList : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the overview")
  Q_PROPERTY(QString message READ message NOTIFY messageChanged)
  // Roles storedId, time, verdict, color, issue.
  Q_PROPERTY(velkaro::gui::VariantRows* rows READ rows CONSTANT)

 public:
  explicit OverviewHistoryList(QObject* parent = nullptr);

  QString message() const { return text; }
  VariantRows* rows() { return &rowItems; }

  void set(const QString& message, const QVariantList& rows);

 signals:
  void messageChanged();

 private:
  QString text;
  VariantRows rowItems;
};

}  // namespace velkaro::gui
