// Small pieces of markup the HTML report's parts share: a value cell's text and a definition list
// of label and value. Every text goes through escapeText here; callers hand in plain text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "inspect/analysis/report.h"
#include "inspect/report/mask.h"

namespace velkaro::inspect::html {

// One row of a definition list: the label as plain text, the value already as markup.
struct Item {
  std::string label;
  std::string value;
};

// The masked, escaped text; "—" in the muted colour when it is empty.
std::string valueText(std::string_view text, const Mask& mask);

// The first check with this title, or nullptr.
const Check* findCheck(const Report& r, std::string_view title);

// A check's value as valueText, coloured by its status unless it passed; "—" without the check.
std::string checkValue(const Check* c, const Mask& mask);

// <dl> with one <dt>/<dd> pair per item.
std::string definitionList(const std::vector<Item>& items);

}  // namespace velkaro::inspect::html
