#include "inspect/analysis/identity.h"

#include "base/ascii.h"
#include "locales/messages.h"

namespace velkaro::inspect {

UnitKind UnitKindOf(std::string_view modelNumber, std::string_view lang) {
  const auto m = locales::In(lang);
  if (modelNumber.empty())
    return {"", m.UnitUnknown(), Status::Unknown, m.KeyNotRead("ModelNumber")};
  // The whole first character, also when it is not ASCII, so the detail can quote it.
  const auto lead = static_cast<unsigned char>(modelNumber.front());
  const std::size_t width = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  std::string prefix(modelNumber.substr(0, width));
  if (width == 1) prefix[0] = static_cast<char>(asciiUpper(static_cast<char>(lead)));
  if (prefix == "M") return {prefix, m.UnitRetail(), Status::Pass, m.UnitRetailDetail()};
  if (prefix == "F") return {prefix, m.UnitRefurbished(), Status::Warn, m.UnitRefurbishedDetail()};
  if (prefix == "N") return {prefix, m.UnitReplacement(), Status::Warn, m.UnitReplacementDetail()};
  if (prefix == "P") return {prefix, m.UnitEngraved(), Status::Info, m.UnitEngravedDetail()};
  if (prefix == "3") return {prefix, m.UnitDemo(), Status::Fail, m.UnitDemoDetail()};
  return {prefix, m.UnitOther(), Status::Info, m.UnitOtherDetail(prefix)};
}

bool LuhnValid(std::string_view digits) {
  if (digits.size() < 2) return false;
  int sum = 0;
  bool doubled = false;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it < '0' || *it > '9') return false;
    int d = *it - '0';
    if (doubled) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
    sum += d;
    doubled = !doubled;
  }
  return sum % 10 == 0;
}

}  // namespace velkaro::inspect
