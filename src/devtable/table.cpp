/*
 * Answers lookups in the finished table without changing it. Both colour methods go through
 * colorLookup and differ only in the code and name fields they hand it, and Text::In then picks
 * the wording for the language. A miss gives nullopt, except in Model, which returns a reference
 * to a shared empty one.
 */
#include "devtable/table.h"

namespace velkaro::devtable {
namespace {

template <typename CodeOf, typename NameOf>
std::optional<std::string> colorLookup(const Table& table, std::string_view productType,
                                       std::string_view code, std::string_view lang, CodeOf codeOf,
                                       NameOf nameOf) {
  // A colour read without a code holds an empty string, which an empty `code` would otherwise
  // match.
  if (code.empty()) return std::nullopt;
  auto it = table.colors.find(productType);
  if (it == table.colors.end()) return std::nullopt;
  // The first match decides, even when a later colour has the same code and a different name.
  for (const Color& c : it->second)
    if (codeOf(c) == code) return nameOf(c).In(lang);
  return std::nullopt;
}

}  // namespace

const devtable::Model& Table::Model(std::string_view productType) const {
  // Static because the caller gets a reference, which must outlive this call.
  static const devtable::Model empty;
  auto it = models.find(productType);
  return it == models.end() ? empty : it->second;
}

std::optional<std::string> Table::BackColor(std::string_view productType, std::string_view code,
                                            std::string_view lang) const {
  return colorLookup(
      *this, productType, code, lang, [](const Color& c) -> const std::string& { return c.back; },
      [](const Color& c) -> const Text& { return c.backName; });
}

std::optional<std::string> Table::FrontColor(std::string_view productType, std::string_view code,
                                             std::string_view lang) const {
  return colorLookup(
      *this, productType, code, lang, [](const Color& c) -> const std::string& { return c.front; },
      [](const Color& c) -> const Text& { return c.frontName; });
}

std::optional<std::string> Table::BatteryMaker(std::string_view serial,
                                               std::string_view lang) const {
  if (serial.size() < 2) return std::nullopt;
  // A serial "f8y12" is looked up as "F8".
  std::string key(serial.substr(0, 2));
  // ASCII only: the prefixes are Latin letters and digits, and the C locale must not matter.
  for (char& ch : key)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  auto it = batteries.find(key);
  if (it == batteries.end()) return std::nullopt;
  return it->second.In(lang);
}

}  // namespace velkaro::devtable
