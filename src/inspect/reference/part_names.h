// Small helpers the parts checks share: naming cameras by their registry keys, cutting display
// serials at their "+" suffix, and comparing serials without regard to letter case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "locales/messages.h"

namespace velkaro::inspect {

// The camera code of a registry key such as "BackTeleCameraModuleSerialNumString" ("BackTele");
// none for keys that are no camera serial.
std::optional<std::string> cameraCode(std::string_view key);
// The camera's name by its code, or the whole key for codes without one.
std::string cameraName(const locales::Messages& m, std::string_view key);
// Display parts carry a "+" and a suffix after the serial proper.
std::string cutAtPlus(std::string_view serial);
// ASCII letter case only: serials and addresses are ASCII.
bool equalFold(std::string_view x, std::string_view y);

}  // namespace velkaro::inspect
