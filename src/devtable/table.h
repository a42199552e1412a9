// The device table: facts, colour names and battery makers keyed by product type or prefix.
// One table serves the whole process; it is built once and only read afterwards.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devtable/text.h"

namespace velkaro::devtable {

// One colour a model was sold in, with the codes the device reports for its back and front.
struct Color {
  std::string back;
  std::string front;
  Text backName;
  Text frontName;
};

// One model's facts as the table words them; an unknown model reads as all empty.
struct Model {
  Text ReleaseDate;
  Text ScreenSize;
  Text Chip;
  std::string Cores;
  std::string Frequency;
  std::string Resolution;
};

struct Table {
  std::string Version;
  std::map<std::string, std::vector<Color>, std::less<>> colors;
  std::map<std::string, devtable::Model, std::less<>> models;
  std::map<std::string, Text, std::less<>> batteries;

  // The model's facts, or an empty Model when the table does not list the product type.
  const devtable::Model& Model(std::string_view productType) const;

  // The name of the first colour of the product type whose back (front) code is `code`.
  // Found also when that colour's names are both empty; an empty code is never found.
  std::optional<std::string> BackColor(std::string_view productType, std::string_view code,
                                       std::string_view lang) const;
  std::optional<std::string> FrontColor(std::string_view productType, std::string_view code,
                                        std::string_view lang) const;

  // The cell maker named by the first two characters of a battery serial, case-insensitively.
  std::optional<std::string> BatteryMaker(std::string_view serial, std::string_view lang) const;
};

}  // namespace velkaro::devtable
