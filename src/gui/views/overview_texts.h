// OverviewTexts: the fixed words of the overview page and its dialogs in the interface language,
// one property each, so that a binding reads a text the compiler knows.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <string>

namespace velkaro::gui {

class OverviewTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the overview")
  Q_PROPERTY(QString actionDetails READ actionDetails NOTIFY actionDetailsChanged)
  Q_PROPERTY(
      QString actionBatteryDetails READ actionBatteryDetails NOTIFY actionBatteryDetailsChanged)
  Q_PROPERTY(
      QString actionStorageDetails READ actionStorageDetails NOTIFY actionStorageDetailsChanged)
  Q_PROPERTY(QString inspectCardTitle READ inspectCardTitle NOTIFY inspectCardTitleChanged)
  Q_PROPERTY(QString actionViewReport READ actionViewReport NOTIFY actionViewReportChanged)
  Q_PROPERTY(QString actionInspectAgain READ actionInspectAgain NOTIFY actionInspectAgainChanged)
  Q_PROPERTY(QString actionInspect READ actionInspect NOTIFY actionInspectChanged)
  Q_PROPERTY(QString overviewHint READ overviewHint NOTIFY overviewHintChanged)
  Q_PROPERTY(QString actionClose READ actionClose NOTIFY actionCloseChanged)
  Q_PROPERTY(QString batteryDetailsTitle READ batteryDetailsTitle NOTIFY batteryDetailsTitleChanged)
  Q_PROPERTY(QString iCloudDetailsTitle READ iCloudDetailsTitle NOTIFY iCloudDetailsTitleChanged)
  Q_PROPERTY(QString iCloudSyncTitle READ iCloudSyncTitle NOTIFY iCloudSyncTitleChanged)
  Q_PROPERTY(QString iCloudSyncNote READ iCloudSyncNote NOTIFY iCloudSyncNoteChanged)
  Q_PROPERTY(QString storageInfoTitle READ storageInfoTitle NOTIFY storageInfoTitleChanged)
  Q_PROPERTY(QString storageLimitsTitle READ storageLimitsTitle NOTIFY storageLimitsTitleChanged)
  Q_PROPERTY(QString actionHistory READ actionHistory NOTIFY actionHistoryChanged)
  Q_PROPERTY(QString historyListTitle READ historyListTitle NOTIFY historyListTitleChanged)

 public:
  using QObject::QObject;

  QString actionDetails() const { return now.actionDetails; }
  QString actionBatteryDetails() const { return now.actionBatteryDetails; }
  QString actionStorageDetails() const { return now.actionStorageDetails; }
  QString inspectCardTitle() const { return now.inspectCardTitle; }
  QString actionViewReport() const { return now.actionViewReport; }
  QString actionInspectAgain() const { return now.actionInspectAgain; }
  QString actionInspect() const { return now.actionInspect; }
  QString overviewHint() const { return now.overviewHint; }
  QString actionClose() const { return now.actionClose; }
  QString batteryDetailsTitle() const { return now.batteryDetailsTitle; }
  QString iCloudDetailsTitle() const { return now.iCloudDetailsTitle; }
  QString iCloudSyncTitle() const { return now.iCloudSyncTitle; }
  QString iCloudSyncNote() const { return now.iCloudSyncNote; }
  QString storageInfoTitle() const { return now.storageInfoTitle; }
  QString storageLimitsTitle() const { return now.storageLimitsTitle; }
  QString actionHistory() const { return now.actionHistory; }
  QString historyListTitle() const { return now.historyListTitle; }

  // Takes the words of `lang`; each text that differs is announced.
  void setLanguage(const std::string& lang);

 signals:
  void actionDetailsChanged();
  void actionBatteryDetailsChanged();
  void actionStorageDetailsChanged();
  void inspectCardTitleChanged();
  void actionViewReportChanged();
  void actionInspectAgainChanged();
  void actionInspectChanged();
  void overviewHintChanged();
  void actionCloseChanged();
  void batteryDetailsTitleChanged();
  void iCloudDetailsTitleChanged();
  void iCloudSyncTitleChanged();
  void iCloudSyncNoteChanged();
  void storageInfoTitleChanged();
  void storageLimitsTitleChanged();
  void actionHistoryChanged();
  void historyListTitleChanged();

 private:
  struct Words {
    QString actionDetails, actionBatteryDetails, actionStorageDetails, inspectCardTitle,
        actionViewReport, actionInspectAgain, actionInspect, overviewHint, actionClose,
        batteryDetailsTitle, iCloudDetailsTitle, iCloudSyncTitle, iCloudSyncNote, storageInfoTitle,
        storageLimitsTitle, actionHistory, historyListTitle;
  } now;
  std::string language;
};

}  // namespace velkaro::gui
