// SaveDialogTexts: the save dialog's own words in the language of the request that opened it,
// one property each.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <string>

namespace velkaro::gui {

class SaveDialogTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by its page's model")
  Q_PROPERTY(QString exportSave READ exportSave NOTIFY changed)
  Q_PROPERTY(QString exportCancel READ exportCancel NOTIFY changed)
  Q_PROPERTY(QString exportUp READ exportUp NOTIFY changed)
  Q_PROPERTY(QString exportNameLabel READ exportNameLabel NOTIFY changed)
  Q_PROPERTY(QString exportTypeLabel READ exportTypeLabel NOTIFY changed)
  Q_PROPERTY(QString exportReplace READ exportReplace NOTIFY changed)

 public:
  using QObject::QObject;

  // Every word in `lang`; the confirming button says "Open" when the dialog opens a report.
  void fill(const std::string& lang, bool opening);

  QString exportSave() const { return exportSaveText; }
  QString exportCancel() const { return exportCancelText; }
  QString exportUp() const { return exportUpText; }
  QString exportNameLabel() const { return exportNameLabelText; }
  QString exportTypeLabel() const { return exportTypeLabelText; }
  QString exportReplace() const { return exportReplaceText; }

 signals:
  void changed();

 private:
  QString exportSaveText;
  QString exportCancelText;
  QString exportUpText;
  QString exportNameLabelText;
  QString exportTypeLabelText;
  QString exportReplaceText;
};

}  // namespace velkaro::gui
