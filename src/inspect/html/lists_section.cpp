#include "inspect/html/lists_section.h"

#include <fmt/format.h>

#include "inspect/html/escape.h"
#include "locales/messages.h"

namespace velkaro::inspect::html {
namespace {

std::string list(std::string_view title, std::string_view hint,
                 const std::vector<std::string>& items, const Mask& mask) {
  if (items.empty()) return {};
  std::string out = fmt::format("<h2>{}</h2>", escapeText(title));
  if (!hint.empty()) out += fmt::format(R"(<p class="note">{}</p>)", escapeText(hint));
  out += "<ul>";
  for (const std::string& item : items) out += fmt::format("<li>{}</li>", escapeText(mask(item)));
  out += "</ul>";
  return out;
}

}  // namespace

std::string listsSection(Flavour f, const Report& r, const Mask& mask) {
  const auto m = locales::In(r.Lang);
  std::vector<std::string> panics;
  for (const PanicGroup& g : r.Panics)
    panics.push_back(g.Lines.empty() ? g.Summary : g.Summary + " — " + g.Lines.front());
  std::string body = list(m.CheckPanicLogs(), "", panics, mask) +
                     list(m.SectionManual(), m.ManualHint(), r.Manual, mask) +
                     list(m.SectionUnread(), "", r.Errors, mask);
  if (body.empty()) return {};
  if (f == Flavour::Print) return R"(<div class="lists">)" + body + "</div>";
  return R"(<section class="lists">)" + body + "</section>";
}

}  // namespace velkaro::inspect::html
