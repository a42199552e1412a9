/*
 * Chooses by reference: the result is one of the two strings given and lives no longer than it.
 */
#include "devtable/text.h"

namespace velkaro::devtable {

const std::string& pickText(const std::string& zh, const std::string& en, std::string_view lang) {
  if (lang.starts_with("zh") && !zh.empty()) return zh;
  if (!en.empty()) return en;
  return zh;
}

const std::string& Text::In(std::string_view lang) const { return pickText(Zh, En, lang); }

}  // namespace velkaro::devtable
