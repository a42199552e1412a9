// What a phone or the device table says, in the words of the window's language: device words
// with a known meaning (activation state, baseband and SIM states) become catalogue texts, the
// table's dates, screen sizes and clock rates are written the language's way.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace velkaro::gui::present {

struct ShownValue {
  std::string text{};
  // The phone's own word when `text` replaced it, for a repairer who looks it up; else empty.
  std::string raw{};
  bool operator==(const ShownValue&) const = default;
  // For test failures.
  friend std::ostream& operator<<(std::ostream& out, const ShownValue& v) {
    return out << '"' << v.text << "\" (raw \"" << v.raw << "\")";
  }
};

// The value of the field labelled `label` (in `lang`) as the device details show it.
ShownValue deviceValue(std::string_view lang, std::string_view label, std::string_view value);

// A date the device table writes month/day/year ("9/22/2023") in the language's medium form
// (Sep 22, 2023; 22.09.2023; 2023年9月22日); empty when it is no such date.
std::string tableDate(std::string_view lang, std::string_view monthDayYear);

}  // namespace velkaro::gui::present
