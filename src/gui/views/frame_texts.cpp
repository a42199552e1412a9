#include "gui/views/frame_texts.h"

#include "gui/present/report/history_lines.h"
#include "gui/views/qt_text.h"
#include "locales/messages.h"

namespace velkaro::gui {

void FrameTexts::fill(const std::string& lang, history::Location::Kind place) {
  const auto m = locales::In(lang);
  appTaglineText = q(m.AppTagline());
  sidebarDevicesText = q(m.SidebarDevices());
  sidebarNoDeviceText = q(m.SidebarNoDevice());
  sidebarNoDeviceHintText = q(m.SidebarNoDeviceHint());
  sidebarNoUsbmuxdText = q(m.SidebarNoUsbmuxd());
  sidebarPrivacyText = q(present::privacyNote(place, lang));
  pairingTitleText = q(m.PairingTitle());
  pairingHintText = q(m.PairingHint());
  errorTitleText = q(m.ErrorTitle());
  retryText = q(m.Retry());
  emptyTitleText = q(m.EmptyTitle());
  emptySubtitleText = q(m.EmptySubtitle());
  emptyStepConnectText = q(m.EmptyStepConnect());
  emptyStepTrustText = q(m.EmptyStepTrust());
  emptyStepDoneText = q(m.EmptyStepDone());
  fieldLanguageText = q(m.FieldLanguage());
  settingKeepHistoryText = q(m.SettingKeepHistory());
  actionClearHistoryText = q(m.ActionClearHistory());
  actionCancelText = q(m.ActionCancel());
  clearHistoryTitleText = q(m.ClearHistoryTitle());
  clearHistoryPhoneText = q(m.ClearHistoryPhone());
  clearHistoryAllText = q(m.ClearHistoryAll());
  actionVerifyReportText = q(m.ActionVerifyReport());
  verifyDialogTitleText = q(m.VerifyDialogTitle());
  verifyDialogHintText = q(m.VerifyDialogHint());
  verifyOpenFileText = q(m.VerifyOpenFile());
  verifyCodeLabelText = q(m.VerifyCodeLabel());
  verifyCheckCodeText = q(m.VerifyCheckCode());
  verifyCheckingText = q(m.VerifyChecking());
  verifyFactsTitleText = q(m.VerifyFactsTitle());
  actionCloseText = q(m.ActionClose());
  stationTitleText = q(m.StationTitle());
  emit changed();
}

}  // namespace velkaro::gui
