#include "gui/views/language_list.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>

namespace velkaro::gui {
namespace {

// The language's name in itself, from ICU's locale data.
QString autonym(const char* tag) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  icu::UnicodeString name;
  locale.getDisplayName(locale, name);
  std::string out;
  name.toUTF8String(out);
  return QString::fromStdString(out);
}

}  // namespace

LanguageList::LanguageList(QObject* parent) : QAbstractListModel(parent) {
  for (const char* tag : {"zh-Hans", "en", "de"})
    languages.push_back({QString::fromLatin1(tag), autonym(tag)});
}

int LanguageList::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant LanguageList::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Language& l = at(index.row());
  switch (role) {
    case TagRole:
      return l.tag;
    case NameRole:
      return l.name;
    default:
      return {};
  }
}

QHash<int, QByteArray> LanguageList::roleNames() const {
  return {{TagRole, "tag"}, {NameRole, "name"}};
}

}  // namespace velkaro::gui
