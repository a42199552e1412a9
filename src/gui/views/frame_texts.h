// FrameTexts: the catalogue's texts of the window's frame (the sidebar, the panels, the history's
// controls, the verify dialog), one property each. They change with the language only, so a
// phone's progress never makes a text binding evaluate again.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <string>

#include "history/location.h"

namespace velkaro::gui {

class FrameTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by its page's model")
  Q_PROPERTY(QString appTagline READ appTagline NOTIFY changed)
  Q_PROPERTY(QString sidebarDevices READ sidebarDevices NOTIFY changed)
  Q_PROPERTY(QString sidebarNoDevice READ sidebarNoDevice NOTIFY changed)
  Q_PROPERTY(QString sidebarNoDeviceHint READ sidebarNoDeviceHint NOTIFY changed)
  Q_PROPERTY(QString sidebarNoUsbmuxd READ sidebarNoUsbmuxd NOTIFY changed)
  Q_PROPERTY(QString sidebarPrivacy READ sidebarPrivacy NOTIFY changed)
  Q_PROPERTY(QString pairingTitle READ pairingTitle NOTIFY changed)
  Q_PROPERTY(QString pairingHint READ pairingHint NOTIFY changed)
  Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY changed)
  Q_PROPERTY(QString retry READ retry NOTIFY changed)
  Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
  Q_PROPERTY(QString emptySubtitle READ emptySubtitle NOTIFY changed)
  Q_PROPERTY(QString emptyStepConnect READ emptyStepConnect NOTIFY changed)
  Q_PROPERTY(QString emptyStepTrust READ emptyStepTrust NOTIFY changed)
  Q_PROPERTY(QString emptyStepDone READ emptyStepDone NOTIFY changed)
  Q_PROPERTY(QString fieldLanguage READ fieldLanguage NOTIFY changed)
  Q_PROPERTY(QString settingKeepHistory READ settingKeepHistory NOTIFY changed)
  Q_PROPERTY(QString actionClearHistory READ actionClearHistory NOTIFY changed)
  Q_PROPERTY(QString actionCancel READ actionCancel NOTIFY changed)
  Q_PROPERTY(QString clearHistoryTitle READ clearHistoryTitle NOTIFY changed)
  Q_PROPERTY(QString clearHistoryPhone READ clearHistoryPhone NOTIFY changed)
  Q_PROPERTY(QString clearHistoryAll READ clearHistoryAll NOTIFY changed)
  Q_PROPERTY(QString actionVerifyReport READ actionVerifyReport NOTIFY changed)
  Q_PROPERTY(QString verifyDialogTitle READ verifyDialogTitle NOTIFY changed)
  Q_PROPERTY(QString verifyDialogHint READ verifyDialogHint NOTIFY changed)
  Q_PROPERTY(QString verifyOpenFile READ verifyOpenFile NOTIFY changed)
  Q_PROPERTY(QString verifyCodeLabel READ verifyCodeLabel NOTIFY changed)
  Q_PROPERTY(QString verifyCheckCode READ verifyCheckCode NOTIFY changed)
  Q_PROPERTY(QString verifyChecking READ verifyChecking NOTIFY changed)
  Q_PROPERTY(QString verifyFactsTitle READ verifyFactsTitle NOTIFY changed)
  Q_PROPERTY(QString actionClose READ actionClose NOTIFY changed)
  Q_PROPERTY(QString stationTitle READ stationTitle NOTIFY changed)

 public:
  using QObject::QObject;

  // Every text in `lang`; the privacy note says where the history is kept.
  void fill(const std::string& lang, history::Location::Kind place);

  QString appTagline() const { return appTaglineText; }
  QString sidebarDevices() const { return sidebarDevicesText; }
  QString sidebarNoDevice() const { return sidebarNoDeviceText; }
  QString sidebarNoDeviceHint() const { return sidebarNoDeviceHintText; }
  QString sidebarNoUsbmuxd() const { return sidebarNoUsbmuxdText; }
  QString sidebarPrivacy() const { return sidebarPrivacyText; }
  QString pairingTitle() const { return pairingTitleText; }
  QString pairingHint() const { return pairingHintText; }
  QString errorTitle() const { return errorTitleText; }
  QString retry() const { return retryText; }
  QString emptyTitle() const { return emptyTitleText; }
  QString emptySubtitle() const { return emptySubtitleText; }
  QString emptyStepConnect() const { return emptyStepConnectText; }
  QString emptyStepTrust() const { return emptyStepTrustText; }
  QString emptyStepDone() const { return emptyStepDoneText; }
  QString fieldLanguage() const { return fieldLanguageText; }
  QString settingKeepHistory() const { return settingKeepHistoryText; }
  QString actionClearHistory() const { return actionClearHistoryText; }
  QString actionCancel() const { return actionCancelText; }
  QString clearHistoryTitle() const { return clearHistoryTitleText; }
  QString clearHistoryPhone() const { return clearHistoryPhoneText; }
  QString clearHistoryAll() const { return clearHistoryAllText; }
  QString actionVerifyReport() const { return actionVerifyReportText; }
  QString verifyDialogTitle() const { return verifyDialogTitleText; }
  QString verifyDialogHint() const { return verifyDialogHintText; }
  QString verifyOpenFile() const { return verifyOpenFileText; }
  QString verifyCodeLabel() const { return verifyCodeLabelText; }
  QString verifyCheckCode() const { return verifyCheckCodeText; }
  QString verifyChecking() const { return verifyCheckingText; }
  QString verifyFactsTitle() const { return verifyFactsTitleText; }
  QString actionClose() const { return actionCloseText; }
  QString stationTitle() const { return stationTitleText; }

 signals:
  void changed();

 private:
  QString appTaglineText;
  QString sidebarDevicesText;
  QString sidebarNoDeviceText;
  QString sidebarNoDeviceHintText;
  QString sidebarNoUsbmuxdText;
  QString sidebarPrivacyText;
  QString pairingTitleText;
  QString pairingHintText;
  QString errorTitleText;
  QString retryText;
  QString emptyTitleText;
  QString emptySubtitleText;
  QString emptyStepConnectText;
  QString emptyStepTrustText;
  QString emptyStepDoneText;
  QString fieldLanguageText;
  QString settingKeepHistoryText;
  QString actionClearHistoryText;
  QString actionCancelText;
  QString clearHistoryTitleText;
  QString clearHistoryPhoneText;
  QString clearHistoryAllText;
  QString actionVerifyReportText;
  QString verifyDialogTitleText;
  QString verifyDialogHintText;
  QString verifyOpenFileText;
  QString verifyCodeLabelText;
  QString verifyCheckCodeText;
  QString verifyCheckingText;
  QString verifyFactsTitleText;
  QString actionCloseText;
  QString stationTitleText;
};

}  // namespace velkaro::gui
