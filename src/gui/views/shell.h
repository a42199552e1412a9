// Shell: the view model of the window's frame. Every text, colour and choice the sidebar and the
// main pane show is computed here from the controller's state; the QML files only lay them out.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <string>

#include "gui/controller/app.h"
#include "gui/theme/theme.h"
#include "gui/views/device_list.h"
#include "gui/views/frame_texts.h"
#include "gui/views/language_list.h"
#include "gui/views/verify_view.h"
#include "history/location.h"

class QQmlEngine;
class QJSEngine;

namespace velkaro::gui {

class Shell : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // Each property announces its own change, and only when its value changed: the window's
  // bindings on the frame evaluate again for what changed, not at every phone's progress.
  Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY windowTitleChanged)
  // The texts announce only their own changes: every text binding of the window reads them, so a
  // change of anything else must not make them all evaluate again.
  Q_PROPERTY(velkaro::gui::FrameTexts* texts READ textsObject CONSTANT)
  Q_PROPERTY(velkaro::gui::DeviceList* devices READ deviceModel CONSTANT)
  // The verify dialog's answer and the station's lines in the settings.
  Q_PROPERTY(velkaro::gui::VerifyView* verify READ verifyModel CONSTANT)
  Q_PROPERTY(QString muxError READ muxError NOTIFY muxErrorChanged)
  Q_PROPERTY(velkaro::gui::Shell::Panel panel READ panel NOTIFY panelChanged)
  Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY shownTitleChanged)
  Q_PROPERTY(QString shownSubtitle READ shownSubtitle NOTIFY shownSubtitleChanged)
  Q_PROPERTY(QString stepText READ stepText NOTIFY stepTextChanged)
  Q_PROPERTY(QString busyText READ busyText NOTIFY stepTextChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
  Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY errorTitleChanged)
  // What to do about an unreachable usbmuxd on this system.
  Q_PROPERTY(QString muxHint READ muxHint NOTIFY muxHintChanged)
  Q_PROPERTY(velkaro::gui::LanguageList* languages READ languageModel CONSTANT)
  Q_PROPERTY(int languageIndex READ languageIndex NOTIFY languageIndexChanged)
  // The row of the shown phone in `devices`, or -1.
  Q_PROPERTY(int shownIndex READ shownIndex NOTIFY shownIndexChanged)
  // The history's controls show only while the history has a place.
  Q_PROPERTY(bool historyShown READ historyShown NOTIFY historyShownChanged)
  // The error panel's button: not while the shown phone is unplugged, where it could do nothing.
  Q_PROPERTY(bool retryShown READ retryShown NOTIFY retryShownChanged)
  Q_PROPERTY(bool keepHistory READ keepHistory WRITE setKeepHistory NOTIFY keepHistoryChanged)
  // The shown phone's UDID, empty with none: the clear dialog acts on the phone it was opened
  // for, and closes when another is shown.
  Q_PROPERTY(QString shownUDID READ shownUDID NOTIFY shownUDIDChanged)
  // Names the shown phone, so it is not one of `texts`, which change only with the language.
  Q_PROPERTY(
      QString clearHistoryQuestion READ clearHistoryQuestion NOTIFY clearHistoryQuestionChanged)

 public:
  // The instance the window's owner gave this engine (window_models.h): every window has its own.
  static Shell* create(QQmlEngine* engine, QJSEngine*);
  // The page the main pane shows.
  enum Panel { Welcome, Busy, Pairing, Error, Overview, Report };
  Q_ENUM(Panel)

  Shell(App& app, Palette theme, QObject* parent = nullptr);

  QString windowTitle() const;
  FrameTexts* textsObject() { return &words; }
  const FrameTexts& texts() const { return words; }
  DeviceList& devices() { return deviceRows; }
  DeviceList* deviceModel() { return &deviceRows; }
  VerifyView* verifyModel() { return &verifyAnswer; }
  QString muxError() const;
  Panel panel() const;
  QString shownTitle() const;
  QString shownSubtitle() const;
  QString stepText() const;
  // The step text with its ellipsis, as the busy panel shows it.
  QString busyText() const;
  QString errorText() const;
  // The error page's title: what went wrong, naming the phone.
  QString errorTitle() const;
  QString muxHint() const;
  // In the order zh-Hans, en, de, each named in its own language.
  const LanguageList& languages() const { return languageRows; }
  LanguageList* languageModel() { return &languageRows; }
  // The entry that matches the interface language, or -1.
  int languageIndex() const;
  int shownIndex() const;
  bool historyShown() const;
  bool retryShown() const;
  bool keepHistory() const { return app.keepsHistory(); }
  void setKeepHistory(bool keep) { app.setKeepHistory(keep); }
  QString shownUDID() const;
  QString clearHistoryQuestion() const;

  // "image://icons/NAME/AARRGGBB": the icon in a colour.
  Q_INVOKABLE QString icon(const QString& name, const QColor& color) const;
  Q_INVOKABLE void select(const QString& udid);
  // Chooses the phone `step` rows below (above when negative) the shown one, stopping at the ends.
  Q_INVOKABLE void selectAdjacent(int step);
  Q_INVOKABLE void chooseLanguage(int index);
  Q_INVOKABLE void retry();
  // The clear dialog's buttons: the stored inspections of the phone with `udid`, or every
  // phone's when it is empty.
  Q_INVOKABLE void clearHistory(const QString& udid);

 signals:
  void windowTitleChanged();
  void muxErrorChanged();
  void panelChanged();
  void shownTitleChanged();
  void shownSubtitleChanged();
  void stepTextChanged();
  void errorTextChanged();
  void errorTitleChanged();
  void muxHintChanged();
  void languageIndexChanged();
  void shownIndexChanged();
  void historyShownChanged();
  void retryShownChanged();
  void keepHistoryChanged();
  void shownUDIDChanged();
  void clearHistoryQuestionChanged();
  // A toast to show once.
  void toastShown(const QString& text);

 private:
  // The values of the properties that follow the controller, to tell which of them changed.
  struct Values {
    QString windowTitle, muxError, shownTitle, shownSubtitle, stepText, errorText, errorTitle,
        muxHint, shownUDID, clearHistoryQuestion;
    Panel panel = Welcome;
    int languageIndex = -1, shownIndex = -1;
    bool historyShown = false, keepHistory = false, retryShown = false;
    bool operator==(const Values&) const = default;
  };
  Values values() const;
  void announce(const Values& before);
  // What follows each of the controller's announcements: the texts, the sidebar's rows (all of
  // them, or one phone's), and the values of the shown phone.
  void refreshTexts();
  void refreshValues();
  void updateDevices();
  void updateDevice(const QString& udid);
  DeviceList::Row rowOf(const devState& d) const;

  App& app;
  Palette colors;
  DeviceList deviceRows;
  VerifyView verifyAnswer;
  LanguageList languageRows;
  FrameTexts words;
  Values announced;
  struct TextsKey {
    std::string lang;
    history::Location::Kind place{};
    bool operator==(const TextsKey&) const = default;
  } textsFor;
};

}  // namespace velkaro::gui
