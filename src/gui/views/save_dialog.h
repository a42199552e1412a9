// SaveDialogBridge: the view model of the window's own save dialog. The controller opens it
// through opener(); the dialog in QML shows a folder, takes a typed or picked name, asks before
// it replaces a file and hands the chosen path back, or an empty one when cancelled. Asked to
// open, it hands back only a file that exists.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "gui/controller/app.h"
#include "gui/export/folder_entries.h"
#include "gui/views/save_dialog_texts.h"

class QQmlEngine;
class QJSEngine;

namespace velkaro::gui {

class SaveDialogBridge : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
  Q_PROPERTY(QString title READ title NOTIFY requestChanged)
  Q_PROPERTY(QStringList filters READ filters NOTIFY requestChanged)
  Q_PROPERTY(velkaro::gui::SaveDialogTexts* texts READ textsObject CONSTANT)
  Q_PROPERTY(QString folder READ folderText NOTIFY folderChanged)
  Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
  Q_PROPERTY(QObject* entries READ entriesModel CONSTANT)
  Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
  Q_PROPERTY(bool canSave READ canSave NOTIFY fileNameChanged)
  Q_PROPERTY(int filter READ filter NOTIFY filterChanged)
  Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)
  Q_PROPERTY(QString question READ question NOTIFY askingChanged)
  // Why the typed name was not taken; empty while there is nothing to say.
  Q_PROPERTY(QString refusal READ refusal NOTIFY refusalChanged)

 public:
  // The instance the window's owner gave this engine (window_models.h): every window has its own.
  static SaveDialogBridge* create(QQmlEngine* engine, QJSEngine*);
  // The dialog starts in `startFolder` until a file was saved; then in that file's folder. Not
  // default-constructible: the QML engine would make such a singleton itself, not ask create().
  explicit SaveDialogBridge(QString startFolder, QObject* parent = nullptr);
  // A dialog still open counts as cancelled, so that the controller gets its export lock back.
  ~SaveDialogBridge() override;
  // The user's documents folder when it exists, else the home folder.
  static QString defaultFolder();

  SaveDialog opener();

  bool isOpen() const { return pending != nullptr; }
  QString title() const { return titleText; }
  QStringList filters() const { return filterNames; }
  SaveDialogTexts* textsObject() { return &words; }
  // The folder as the system writes it.
  QString folderText() const;
  bool canGoUp() const;
  QObject* entriesModel() { return &list; }
  QString fileName() const { return name; }
  void setFileName(const QString& typed);
  bool canSave() const;
  int filter() const { return filterIndex; }
  bool asking() const { return !replacing.isEmpty(); }
  QString question() const { return questionText; }
  QString refusal() const { return refusalText; }

  // A click on a row: a folder opens, a file's name becomes the name to save under.
  Q_INVOKABLE void pick(int row);
  Q_INVOKABLE void goUp();
  // Lists the format's files; a name with the other format's extension takes this one's.
  Q_INVOKABLE void chooseFilter(int index);
  // Saves under the name: a folder's name opens it, an existing file's asks first.
  Q_INVOKABLE void save();
  // The answers to the question whether to replace the file.
  Q_INVOKABLE void replace();
  Q_INVOKABLE void keep();
  Q_INVOKABLE void cancel();

 signals:
  void openChanged();
  void requestChanged();
  void folderChanged();
  void fileNameChanged();
  void filterChanged();
  void askingChanged();
  void refusalChanged();

 private:
  void show(const QString& folder);
  void finish(const QString& path);
  void ask(const QString& path);
  void refuse(QString why);

  QString current;  // the folder shown, with "/" separators
  QString startFolder;
  QString titleText;
  QStringList filterNames;
  SaveDialogTexts words;
  std::string lang;
  bool opening = false;  // the dialog opens an existing file instead
  QString proposed;
  QString name;
  int filterIndex = 0;
  QString replacing;  // the file the question is about
  QString questionText;
  QString refusalText;
  FolderEntries list;
  std::function<void(std::string)> pending;
};

}  // namespace velkaro::gui
