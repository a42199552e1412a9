// LanguageList: the languages the window speaks, for the sidebar's picker, each named in itself.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QString>
#include <vector>

namespace velkaro::gui {

class LanguageList : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the shell")

 public:
  enum Role { TagRole = Qt::UserRole + 1, NameRole };
  struct Language {
    QString tag;
    QString name;
  };

  // zh-Hans, en, de: the order of the picker.
  explicit LanguageList(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return static_cast<int>(languages.size()); }
  const Language& at(int i) const { return languages.at(static_cast<std::size_t>(i)); }

 private:
  std::vector<Language> languages;
};

}  // namespace velkaro::gui
