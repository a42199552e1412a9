// The identity rules other parts of the report reuse: the unit type a model number's first
// character tells, and the Luhn check digit of IMEIs.
#pragma once

#include <string>
#include <string_view>

#include "inspect/record/status.h"

namespace velkaro::inspect {

struct UnitKind {
  std::string prefix;  // the model number's first character, upper-cased
  std::string text;
  inspect::Status status = Status::Unknown;
  std::string detail;
};

UnitKind UnitKindOf(std::string_view modelNumber, std::string_view lang);

// Whether the last digit is the Luhn check digit of the others; needs at least two digits and
// nothing but digits.
bool LuhnValid(std::string_view digits);

}  // namespace velkaro::inspect
