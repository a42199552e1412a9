// The view models' bridge from the program's UTF-8 texts to Qt's strings and to the maps of
// catalogue texts the pages bind to.
#pragma once

#include <QString>
#include <QVariantMap>
#include <span>
#include <string>

#include "base/quote.h"
#include "locales/locales.h"

namespace velkaro::gui {

// A text the window shows. Any of it may come from the phone, so it is shown the way the text
// report prints it: line breaks, controls and direction overrides as visible escapes.
inline QString q(const std::string& s) { return QString::fromStdString(plainText(s)); }

// An identifier a page hands back to the controller (a UDID), kept exactly so it still matches.
inline QString qId(const std::string& s) { return QString::fromStdString(s); }

// Each key's message in `lang`, under the key's own name.
inline QVariantMap catalogueTexts(const std::string& lang, std::span<const char* const> keys) {
  QVariantMap out;
  for (const char* key : keys) out[key] = q(locales::Format(lang, key));
  return out;
}

}  // namespace velkaro::gui
