// Small pieces of markup the HTML report's parts share: a value cell's text and a definition list
// of label and value. Every text goes through escapeText here; callers hand in plain text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "inspect/analysis/report.h"
#include "inspect/report/mask.h"

namespace velkaro::inspect::html {

// Browser: the HTML5 page handed out. Print: the same content in the subset of HTML that Qt's
// rich-text engine lays out, from which the window prints its PDF: tables for columns and cards,
// the pictures as images named kVerdictImage and kBatteryImage that the printer supplies.
enum class Flavour { Browser, Print };
inline constexpr std::string_view kVerdictImage = "velkaro-verdict";
inline constexpr std::string_view kBatteryImage = "velkaro-battery";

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

// <dl> with one <dt>/<dd> pair per item; for print a table of two columns.
std::string definitionList(Flavour f, const std::vector<Item>& items);

// A card with a small title over `body` (markup): a <section>, or for print a framed table.
std::string card(Flavour f, std::string_view cls, std::string_view title, std::string_view body);

}  // namespace velkaro::inspect::html
