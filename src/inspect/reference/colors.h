// Naming the colour codes a device reports for its back and front: hexadecimal colours name
// themselves, the device table names the rest, and a few codes it lacks have fixed names.
#pragma once

#include <string>
#include <string_view>

#include "devtable/table.h"

namespace velkaro::inspect {

enum class ColorSide { Front, Back };

// The colour's name in `lang`, or empty when nothing names the code. Uses the process-wide
// device table; the overload taking a table is for callers that hold their own.
std::string colorName(std::string_view lang, std::string_view productType, std::string_view code,
                      ColorSide side);
std::string colorName(const devtable::Table& table, std::string_view lang,
                      std::string_view productType, std::string_view code, ColorSide side);

// The code for display: "Midnight (code 1)" when named, "code 1" when not, a hexadecimal colour
// as it is, and empty for an empty code.
std::string colorText(std::string_view lang, std::string_view productType, std::string_view code,
                      ColorSide side);
std::string colorText(const devtable::Table& table, std::string_view lang,
                      std::string_view productType, std::string_view code, ColorSide side);

}  // namespace velkaro::inspect
