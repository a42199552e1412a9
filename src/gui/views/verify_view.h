// VerifyView: the view model of the verify dialog and of the station's lines in the settings.
// It shows what the controller checked last in the interface language; every text and colour
// comes from present::verifyAnswer and present::stationLines.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include "gui/controller/app.h"
#include "gui/present/report/verify_answer.h"
#include "gui/theme/theme.h"

namespace velkaro::gui {

class VerifyView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the shell")
  Q_PROPERTY(bool busy READ busy NOTIFY answerChanged)
  Q_PROPERTY(bool answered READ answered NOTIFY answerChanged)
  Q_PROPERTY(QString headline READ headline NOTIFY answerChanged)
  Q_PROPERTY(QColor headlineColor READ headlineColor NOTIFY answerChanged)
  Q_PROPERTY(QStringList signer READ signer NOTIFY answerChanged)
  Q_PROPERTY(QStringList facts READ facts NOTIFY answerChanged)
  Q_PROPERTY(QString note READ note NOTIFY answerChanged)
  Q_PROPERTY(QString trust READ trust NOTIFY answerChanged)
  Q_PROPERTY(QColor trustColor READ trustColor NOTIFY answerChanged)
  Q_PROPERTY(QStringList station READ station NOTIFY stationChanged)

 public:
  VerifyView(App& app, Palette theme, QObject* parent = nullptr);

  bool busy() const { return app.verifying(); }
  bool answered() const { return shown.has_value(); }
  QString headline() const;
  QColor headlineColor() const;
  QStringList signer() const;
  QStringList facts() const;
  QString note() const;
  QString trust() const;
  QColor trustColor() const;
  QStringList station() const { return stationText; }

  // The dialog's buttons: a file through the open dialog, or the pasted text of a QR code.
  Q_INVOKABLE void openFile() { app.verifyReportFile(); }
  Q_INVOKABLE void checkCode(const QString& text) { app.verifyReportCode(text.toStdString()); }
  // The dialog closed: its answer goes with it.
  Q_INVOKABLE void forget() { app.forgetCheckedReport(); }

 signals:
  void answerChanged();
  void stationChanged();

 private:
  void refresh();
  std::optional<present::VerifyAnswer> answer() const;

  App& app;
  Palette colors;
  std::optional<present::VerifyAnswer> shown;
  bool wasBusy = false;
  QStringList stationText;
};

}  // namespace velkaro::gui
