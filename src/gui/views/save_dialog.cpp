#include "gui/views/save_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <utility>

#include "gui/export/export_file.h"
#include "gui/export/save_name.h"
#include "gui/views/qt_text.h"
#include "locales/locales.h"

namespace velkaro::gui {
namespace {

// The extension of each filter, in the order of the request's filters.
const std::array<QString, 4> kExtensions = {".txt", ".json", ".html", ".pdf"};

}  // namespace

SaveDialogBridge::SaveDialogBridge(QString start, QObject* parent)
    : QObject(parent), startFolder(std::move(start)) {}

SaveDialogBridge::~SaveDialogBridge() {
  if (auto done = std::exchange(pending, nullptr)) done({});
}

QString SaveDialogBridge::defaultFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

SaveDialog SaveDialogBridge::opener() {
  return [this](const SaveRequest& r, std::function<void(std::string)> done) {
    if (pending) cancel();
    pending = std::move(done);
    lang = r.lang;
    titleText = q(r.title);
    opening = r.opening;
    filterNames = {q(r.textFilter), q(r.jsonFilter), q(r.htmlFilter)};
    // A PDF carries its signature only as the printed code, so there is none to open.
    if (!opening) filterNames.push_back(q(r.pdfFilter));
    words.fill(lang, opening);
    proposed = q(r.proposedName);
    // Opening starts with the pages, the form a buyer is most often handed.
    filterIndex = static_cast<int>(opening ? ExportForm::HTML : exportForm(r.proposedName));
    replacing.clear();
    setFileName(proposed);
    refuse({});
    show(QFileInfo(startFolder).isDir() ? startFolder : defaultFolder());
    emit requestChanged();
    emit filterChanged();
    emit askingChanged();
    emit openChanged();
  };
}

QString SaveDialogBridge::folderText() const { return QDir::toNativeSeparators(current); }

bool SaveDialogBridge::canGoUp() const { return !current.isEmpty() && !QDir(current).isRoot(); }

void SaveDialogBridge::setFileName(const QString& typed) {
  if (typed == name) return;
  name = typed;
  refuse({});
  emit fileNameChanged();
}

void SaveDialogBridge::refuse(QString why) {
  if (why == refusalText) return;
  refusalText = std::move(why);
  emit refusalChanged();
}

bool SaveDialogBridge::canSave() const { return !name.trimmed().isEmpty(); }

void SaveDialogBridge::pick(int row) {
  if (row < 0 || row >= list.rowCount()) return;
  const FolderEntries::Entry entry = list.entries()[static_cast<std::size_t>(row)];
  if (entry.folder) {
    show(QDir(current).filePath(entry.name));
  } else {
    setFileName(entry.name);
  }
}

void SaveDialogBridge::goUp() {
  QDir dir(current);
  if (dir.cdUp()) show(dir.absolutePath());
}

void SaveDialogBridge::chooseFilter(int index) {
  if (index < 0 || index >= static_cast<int>(filterNames.size()) || index == filterIndex) return;
  const QString& from = kExtensions[static_cast<std::size_t>(filterIndex)];
  filterIndex = index;
  const QString& to = kExtensions[static_cast<std::size_t>(filterIndex)];
  setFileName(switchExtension(name, from, to));
  list.show(current, to);
  emit filterChanged();
}

void SaveDialogBridge::save() {
  if (!pending) return;
  if (leavesFolder(name)) return refuse(q(locales::In(lang).ExportNameLeavesFolder()));
  const QString target = resolveSaveName(current, name);
  if (target.isEmpty()) return;
  const QFileInfo info(target);
  if (opening && !info.isDir()) {
    if (!info.exists())
      return refuse(q(locales::In(lang).VerifyNoSuchFile(info.fileName().toStdString())));
    return finish(target);
  }
  if (info.isDir()) {
    // Typing a folder's name goes there, as the file dialogs of the systems do.
    show(target);
    setFileName(switchExtension(proposed, kExtensions[0],
                                kExtensions[static_cast<std::size_t>(filterIndex)]));
  } else if (info.exists()) {
    ask(target);
  } else {
    finish(target);
  }
}

void SaveDialogBridge::replace() {
  if (replacing.isEmpty()) return;
  finish(std::exchange(replacing, {}));
}

void SaveDialogBridge::keep() {
  replacing.clear();
  emit askingChanged();
}

void SaveDialogBridge::cancel() { finish({}); }

void SaveDialogBridge::show(const QString& folder) {
  current = QDir::cleanPath(QDir(folder).absolutePath());
  list.show(current, kExtensions[static_cast<std::size_t>(filterIndex)]);
  emit folderChanged();
}

void SaveDialogBridge::ask(const QString& path) {
  replacing = path;
  questionText =
      q(locales::In(lang).ExportReplaceQuestion(QFileInfo(path).fileName().toStdString()));
  emit askingChanged();
}

void SaveDialogBridge::finish(const QString& path) {
  auto done = std::exchange(pending, nullptr);
  replacing.clear();
  if (!path.isEmpty()) startFolder = QFileInfo(path).absolutePath();
  emit askingChanged();
  emit openChanged();
  if (done) done(path.isEmpty() ? std::string() : QDir::toNativeSeparators(path).toStdString());
}

}  // namespace velkaro::gui
