// The view models' bridge from the program's UTF-8 texts to Qt's strings and to the maps of
// catalogue texts the pages bind to.
#pragma once

#include <QString>
#include <QVariantMap>
#include <span>
#include <string>

#include "locales/locales.h"

namespace velkaro::gui {

inline QString q(const std::string& s) { return QString::fromStdString(s); }

// Each key's message in `lang`, under the key's own name.
inline QVariantMap catalogueTexts(const std::string& lang, std::span<const char* const> keys) {
  QVariantMap out;
  for (const char* key : keys) out[key] = q(locales::Format(lang, key));
  return out;
}

}  // namespace velkaro::gui
