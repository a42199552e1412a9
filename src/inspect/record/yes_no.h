// yesNo: a boolean the device reports, as the sections show it.
#pragma once

#include <string>
#include <string_view>

namespace velkaro::inspect {

// "Yes" or "No" in `lang` when known; the empty text when the device did not say.
std::string yesNo(std::string_view lang, bool value, bool known);

}  // namespace velkaro::inspect
