/*
 * Turns plain values into markup and sets them into rows and cards. The usual path is findCheck,
 * checkValue, an Item for definitionList, and its result as the body of card. Item values and card
 * bodies are inserted as they are, so they must be escaped beforehand.
 */
#include "inspect/html/markup.h"

#include <fmt/format.h>

#include <algorithm>

#include "inspect/html/escape.h"
#include "inspect/html/style.h"

namespace velkaro::inspect::html {

std::string valueText(std::string_view text, const Mask& mask) {
  if (text.empty()) return R"(<span class="muted">—</span>)";
  // The mask runs first so that it sees the plain text and not character references.
  return escapeText(mask(text));
}

const Check* findCheck(const Report& r, std::string_view title) {
  // The match is exact, and the pointer refers into r.Checks, so it must not outlive that vector.
  const auto it = std::ranges::find(r.Checks, title, &Check::Title);
  return it == r.Checks.end() ? nullptr : &*it;
}

std::string checkValue(const Check* c, const Mask& mask) {
  // Null is accepted so that findCheck's result can be passed straight in.
  if (c == nullptr || c->Value.empty()) return valueText("", mask);
  if (c->Status == Status::Pass) return valueText(c->Value, mask);
  return fmt::format(R"(<span class="{}">{}</span>)", statusClass(c->Status),
                     valueText(c->Value, mask));
}

std::string definitionList(Flavour f, const std::vector<Item>& items) {
  if (f == Flavour::Print) {
    std::string out = R"(<table class="pairs" cellspacing="0" cellpadding="2">)";
    for (const Item& item : items)
      out += fmt::format(R"(<tr><td class="label">{}</td><td>{}</td></tr>)", escapeText(item.label),
                         item.value);
    return out + "</table>";
  }
  std::string out = "<dl>";
  for (const Item& item : items)
    out += fmt::format("<dt>{}</dt><dd>{}</dd>", escapeText(item.label), item.value);
  out += "</dl>";
  return out;
}

}  // namespace velkaro::inspect::html

namespace velkaro::inspect::html {

std::string card(Flavour f, std::string_view cls, std::string_view title, std::string_view body) {
  // Print ignores cls: "card wide" and "card issues" come out alike there.
  if (f == Flavour::Print)
    return fmt::format(
        R"(<table class="card" width="100%" cellspacing="0" cellpadding="8" border="1"><tr><td><p class="card-title">{}</p>{}</td></tr></table>)",
        escapeText(title), body);
  return fmt::format(R"(<section class="{}"><h2>{}</h2>{}</section>)", cls, escapeText(title),
                     body);
}

}  // namespace velkaro::inspect::html
