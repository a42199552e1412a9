#include "inspect/html/report_html.h"

#include <fmt/format.h>

#include "inspect/html/checks_section.h"
#include "inspect/html/escape.h"
#include "inspect/html/front_page.h"
#include "inspect/html/lists_section.h"
#include "inspect/html/markup.h"
#include "inspect/html/style.h"
#include "inspect/html/svg.h"
#include "inspect/report/mask.h"
#include "locales/messages.h"

#ifndef VELKARO_VERSION
#define VELKARO_VERSION "0"
#endif

namespace velkaro::inspect {

std::string HTML(const Report& r, bool hideIDs) { return HTML(r, hideIDs, {}); }

std::string HTML(const Report& r, bool hideIDs, std::string_view seal) {
  const auto m = locales::In(r.Lang);
  const Mask mask = masker(hideIDs);
  const std::string lang = r.Lang.empty() ? "en" : r.Lang;
  const std::string name =
      r.Summary.Marketing.empty() ? r.Summary.ProductType : r.Summary.Marketing;
  // The policy forbids scripts, fetches and forms even if some text ever slipped through as
  // markup; only the inline style sheet and the coverage link remain.
  std::string out = fmt::format(
      "<!DOCTYPE html>\n<html lang=\"{}\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'; form-action 'none'; base-uri 'none'\">\n"
      "<meta name=\"referrer\" content=\"no-referrer\">\n"
      "<title>{}</title>\n<style>{}</style>\n</head>\n<body>\n<main class=\"sheet\">\n",
      html::escapeText(lang),
      html::escapeText(name.empty() ? m.ReportTitle() : m.LabelValue(m.ReportTitle(), mask(name))),
      html::pageStyle());
  out += html::frontPage(html::Flavour::Browser, r, mask, hideIDs, VELKARO_VERSION);
  out += seal;
  out += '\n';
  out += html::checksSection(html::Flavour::Browser, r, mask);
  out += '\n';
  out += html::listsSection(html::Flavour::Browser, r, mask);
  out += "\n</main>\n</body>\n</html>\n";
  return out;
}

PrintablePage Printable(const Report& r, bool hideIDs) { return Printable(r, hideIDs, {}); }

PrintablePage Printable(const Report& r, bool hideIDs, std::string_view seal) {
  const Mask mask = masker(hideIDs);
  constexpr auto print = html::Flavour::Print;
  PrintablePage page;
  page.html = fmt::format("<html><head><meta charset=\"utf-8\"><style>{}</style></head><body>",
                          html::printStyle());
  page.html += html::frontPage(print, r, mask, hideIDs, VELKARO_VERSION);
  page.html += seal;
  page.html += html::checksSection(print, r, mask);
  page.html += html::listsSection(print, r, mask);
  page.html += "</body></html>";
  const inspect::Verdict v = r.Verdict();
  page.verdictMark = html::verdictMark(v.Status, v.Text);
  page.batteryGauge = html::reportBatteryGauge(r);
  return page;
}

}  // namespace velkaro::inspect
