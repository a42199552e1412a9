#include "inspect/reference/colors.h"

#include "devtable/current.h"
#include "locales/messages.h"

namespace velkaro::inspect {
namespace {

// Codes that these devices report but that device tables commonly leave out.
std::string fixedName(std::string_view lang, std::string_view productType, std::string_view code,
                      ColorSide side) {
  if (side == ColorSide::Front) return code == "1" ? locales::In(lang).ColorBlack() : "";
  const bool iPhone8 = productType == "iPhone10,1" || productType == "iPhone10,4";
  const bool iPhoneX = productType == "iPhone10,3" || productType == "iPhone10,6";
  if ((iPhone8 && code == "8") || (iPhoneX && code == "1"))
    return locales::In(lang).ColorSpaceGray();
  return "";
}

}  // namespace

std::string colorName(const devtable::Table& table, std::string_view lang,
                      std::string_view productType, std::string_view code, ColorSide side) {
  if (code.starts_with('#')) return std::string(code);
  auto known = side == ColorSide::Front ? table.FrontColor(productType, code, lang)
                                        : table.BackColor(productType, code, lang);
  if (known) return *known;
  return fixedName(lang, productType, code, side);
}

std::string colorName(std::string_view lang, std::string_view productType, std::string_view code,
                      ColorSide side) {
  return colorName(devtable::Current(), lang, productType, code, side);
}

std::string colorText(const devtable::Table& table, std::string_view lang,
                      std::string_view productType, std::string_view code, ColorSide side) {
  if (code.empty()) return "";
  if (code.starts_with('#')) return std::string(code);
  const std::string name = colorName(table, lang, productType, code, side);
  const auto m = locales::In(lang);
  return name.empty() ? m.ColorCode(code) : m.ColorNamed(name, code);
}

std::string colorText(std::string_view lang, std::string_view productType, std::string_view code,
                      ColorSide side) {
  return colorText(devtable::Current(), lang, productType, code, side);
}

}  // namespace velkaro::inspect
