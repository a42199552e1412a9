#include "inspect/html/checks_section.h"

#include <fmt/format.h>

#include <algorithm>

#include "inspect/html/escape.h"
#include "inspect/html/markup.h"
#include "inspect/html/style.h"
#include "locales/messages.h"

namespace velkaro::inspect::html {
namespace {

struct Columns {
  std::string item, factory, read, result;  // escaped, for headers and narrow-screen labels
};

std::string reading(Flavour f, const Reading& r, const Mask& mask) {
  std::string out = valueText(r.Value, mask);
  // Qt's engine keeps a span in the line, so the date's own line is a break there.
  if (!r.Value.empty() && !r.Date.empty())
    out += fmt::format(R"({}<span class="date">{}</span>)", f == Flavour::Print ? "<br>" : "",
                       escapeText(r.Date));
  return out;
}

std::string line(Flavour f, const Check& c, const Columns& col, const Report& r, const Mask& mask) {
  std::string factory;
  std::string read;
  const bool readings = !c.Factory.Value.empty() || !c.Read.Value.empty();
  if (readings) {
    factory = reading(f, c.Factory, mask);
    read = reading(f, c.Read, mask);
  } else if (!c.Value.empty()) {
    read = valueText(c.Value, mask);
  } else {
    read = fmt::format(R"(<span class="muted">{}</span>)",
                       escapeText(locales::In(r.Lang).ValueNotRead()));
  }
  std::string out = fmt::format(
      R"(<tbody class="check"><tr class="line"><td data-label="{}">{}</td><td data-label="{}"{}>{}</td><td data-label="{}">{}</td><td data-label="{}" class="status {}">{}</td></tr>)",
      col.item, escapeText(mask(c.Name())), col.factory, readings ? "" : R"( class="empty")",
      factory, col.read, read, col.result, statusClass(c.Status),
      escapeText(Label(c.Status, r.Lang)));
  if (!c.Detail.empty())
    out += fmt::format(R"(<tr class="detail"><td colspan="4">{}</td></tr>)",
                       escapeText(mask(c.Detail)));
  out += "</tbody>";
  return out;
}

}  // namespace

std::string checksSection(Flavour f, const Report& r, const Mask& mask) {
  const auto m = locales::In(r.Lang);
  const Columns col{escapeText(m.ReportColumnItem()), escapeText(m.ReportColumnFactory()),
                    escapeText(m.ReportColumnRead()), escapeText(m.ReportColumnResult())};
  // Qt's engine breaks pages only where a block asks to; the browser's print style does it.
  std::string out = fmt::format(
      fmt::runtime(
          f == Flavour::Print
              ? R"(<div class="checks"><h2 style="page-break-before:always">{}</h2><table class="checks" width="100%" cellspacing="0" cellpadding="3"><thead>)"
              : R"(<section class="checks"><h2>{}</h2><table><thead>)"),
      escapeText(m.HtmlChecksTitle()));
  out += fmt::format(
      R"(<tr><th scope="col">{}</th><th scope="col">{}</th><th scope="col">{}</th><th scope="col">{}</th></tr></thead>)",
      col.item, col.factory, col.read, col.result);
  // A category's checks are listed together, in the order its first check comes.
  std::vector<std::string> categories;
  for (const Check& c : r.Checks)
    if (std::ranges::find(categories, c.Category) == categories.end())
      categories.push_back(c.Category);
  for (const std::string& category : categories) {
    out += fmt::format(
        R"(<tbody class="category"><tr><th colspan="4" scope="rowgroup">{}</th></tr></tbody>)",
        escapeText(mask(category)));
    // Each check is a row group of its own, so a page never parts a check from its explanation.
    for (const Check& c : r.Checks)
      if (c.Category == category) out += line(f, c, col, r, mask);
  }
  out += f == Flavour::Print ? "</table></div>" : "</table></section>";
  return out;
}

}  // namespace velkaro::inspect::html
