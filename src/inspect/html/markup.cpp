#include "inspect/html/markup.h"

#include <fmt/format.h>

#include <algorithm>

#include "inspect/html/escape.h"
#include "inspect/html/style.h"

namespace velkaro::inspect::html {

std::string valueText(std::string_view text, const Mask& mask) {
  if (text.empty()) return R"(<span class="muted">—</span>)";
  return escapeText(mask(text));
}

const Check* findCheck(const Report& r, std::string_view title) {
  const auto it = std::ranges::find(r.Checks, title, &Check::Title);
  return it == r.Checks.end() ? nullptr : &*it;
}

std::string checkValue(const Check* c, const Mask& mask) {
  if (c == nullptr || c->Value.empty()) return valueText("", mask);
  if (c->Status == Status::Pass) return valueText(c->Value, mask);
  return fmt::format(R"(<span class="{}">{}</span>)", statusClass(c->Status),
                     valueText(c->Value, mask));
}

std::string definitionList(const std::vector<Item>& items) {
  std::string out = "<dl>";
  for (const Item& item : items)
    out += fmt::format("<dt>{}</dt><dd>{}</dd>", escapeText(item.label), item.value);
  out += "</dl>";
  return out;
}

}  // namespace velkaro::inspect::html
