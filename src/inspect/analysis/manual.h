// The checks left to the user, and the two model rules that say which biometric sensor a model
// has (the Face ID and Touch ID checks use the same rules).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkaro::inspect {

bool hasFaceID(std::string_view productType);
bool hasTouchID(std::string_view productType);

// Seven localised lines, naming the model's biometric sensor where they speak of it.
std::vector<std::string> manualChecks(std::string_view lang, std::string_view productType);

}  // namespace velkaro::inspect
