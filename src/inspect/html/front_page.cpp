#include "inspect/html/front_page.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "inspect/html/escape.h"
#include "inspect/html/markup.h"
#include "inspect/html/style.h"
#include "inspect/html/svg.h"
#include "inspect/record/report_time.h"
#include "locales/messages.h"

#ifndef VELKARO_WARRANTY_URL
#define VELKARO_WARRANTY_URL "https://checkcoverage.apple.com/"
#endif

namespace velkaro::inspect::html {
namespace {

std::string header(Flavour f, const Report& r, const locales::Messages& m,
                   std::string_view version) {
  return fmt::format(R"(<{0} class="top"><h1>{1}</h1><p class="meta">{2} · {3}</p></{0}>)",
                     f == Flavour::Print ? "div" : "header", escapeText(m.ReportTitle()),
                     escapeText(m.ReportTime(localClock(r.Time))),
                     escapeText(m.HtmlProgramVersion(version)));
}

std::string verdict(Flavour f, const Report& r, const locales::Messages& m) {
  constexpr std::array kOrder = {Status::Pass, Status::Info, Status::Warn, Status::Fail,
                                 Status::Unknown};
  const inspect::Verdict v = r.Verdict();
  std::string chips;
  for (Status s : kOrder) {
    // Any value outside the known statuses counts as unknown, as in the text report.
    const auto n = std::ranges::count_if(
        r.Checks, [&](const Check& c) { return String(c.Status) == String(s); });
    chips += fmt::format(fmt::runtime(f == Flavour::Print ? R"(<span class="{}">{}</span>   )"
                                                          : R"(<li class="{}">{}</li>)"),
                         statusClass(s), escapeText(m.StatusCount(Label(s, r.Lang), n)));
  }
  if (f == Flavour::Print)
    return fmt::format(
        R"(<table class="verdict v-{}" width="100%" cellspacing="0" cellpadding="10"><tr><td width="64"><img src="{}" width="52" height="52"></td><td><p class="verdict-text {}">{}</p><p class="chips">{}</p></td></tr></table>)",
        String(v.Status), kVerdictImage, statusClass(v.Status), escapeText(v.Text), chips);
  return fmt::format(
      R"(<section class="verdict v-{}">{}<div><p class="verdict-text {}">{}</p><ul class="chips">{}</ul></div></section>)",
      String(v.Status), verdictMark(v.Status, v.Text), statusClass(v.Status), escapeText(v.Text),
      chips);
}

std::string issues(Flavour f, const Report& r, const locales::Messages& m, const Mask& mask) {
  const std::vector<Check> list = r.Issues();
  std::string body;
  if (list.empty()) {
    body = fmt::format(R"(<p class="muted">{}</p>)", escapeText(m.HtmlNoIssues()));
  } else {
    body = "<ul>";
    for (const Check& c : list)
      body +=
          fmt::format(R"(<li class="{}"><span class="issue-title">{}</span> {}</li>)",
                      statusClass(c.Status), escapeText(mask(c.Title)), escapeText(mask(c.Value)));
    body += "</ul>";
  }
  return card(f, "card issues", m.HtmlIssuesTitle(), body);
}

// A swatch only for a colour the phone gave as exactly "#" and six hexadecimal digits.
std::string colour(const Summary& s, const Mask& mask) {
  const bool hex = s.ColorHex.size() == 7 && s.ColorHex[0] == '#' &&
                   std::all_of(s.ColorHex.begin() + 1, s.ColorHex.end(),
                               [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (!hex) return valueText(s.ColorName, mask);
  return fmt::format(R"(<span class="swatch" style="background:{}"></span>{})", s.ColorHex,
                     escapeText(s.ColorHex));
}

std::string phone(Flavour f, const Report& r, const locales::Messages& m, const Mask& mask) {
  const Summary& s = r.Summary;
  const std::vector<Item> items{
      {m.FieldDeviceName(), valueText(s.DeviceName, mask)},
      {m.FieldModel(), valueText(s.Marketing.empty() ? s.ProductType : s.Marketing, mask)},
      {m.FieldPartNumber(), valueText(s.ModelNumber, mask)},
      {m.HtmlColor(), colour(s, mask)},
      {m.HtmlCapacity(), valueText(s.Capacity, mask)},
      {m.FieldIOSVersion(), valueText(s.IOS, mask)},
      {m.CheckSerial(), valueText(markId(IdKind::Serial, s.Serial), mask)},
      {"IMEI", valueText(markId(IdKind::Imei, s.IMEI), mask)},
      {m.FieldWarranty(),
       fmt::format(R"(<a href="{}" rel="noreferrer">{}</a>)", escapeText(VELKARO_WARRANTY_URL),
                   escapeText(m.ActionCheckWarranty()))},
  };
  return card(f, "card phone", m.HtmlPhoneTitle(), definitionList(f, items));
}

std::optional<double> batteryHealth(const Report& r) {
  if (r.Battery && r.Battery->Present && r.Battery->Health() > 0) return r.Battery->Health();
  return std::nullopt;
}

std::string battery(Flavour f, const Report& r, const locales::Messages& m, const Mask& mask) {
  const std::vector<Item> items{
      {m.CheckBatteryHealth(), checkValue(findCheck(r, m.CheckBatteryHealth()), mask)},
      {m.CheckCycles(), checkValue(findCheck(r, m.CheckCycles()), mask)},
      {m.CheckBatteryOrigin(), checkValue(findCheck(r, m.CheckBatteryOrigin()), mask)},
  };
  const std::string absent = batteryHealth(r) ? std::string()
                                              : fmt::format(R"(<p class="muted">{}</p>)",
                                                            escapeText(m.HtmlBatteryAbsent()));
  if (f == Flavour::Print)
    return card(
        f, "card", m.CategoryBattery(),
        fmt::format(
            R"(<table cellspacing="0" cellpadding="0"><tr><td width="110"><img src="{}" width="96" height="40"></td><td>{}{}</td></tr></table>)",
            kBatteryImage, absent, definitionList(f, items)));
  return card(f, "card", m.CategoryBattery(),
              fmt::format(R"(<div class="gauge">{}<div>{}{}</div></div>)", reportBatteryGauge(r),
                          absent, definitionList(f, items)));
}

std::string available(const Report& r, const locales::Messages& m) {
  const std::string label = m.FieldAvailable();
  for (const Section& section : r.Sections)
    for (const Field& f : section.Fields)
      if (f.Label == label) return f.Value;
  return {};
}

std::string storage(Flavour f, const Report& r, const locales::Messages& m, const Mask& mask) {
  const std::vector<Item> items{
      {m.CheckStorage(), checkValue(findCheck(r, m.CheckStorage()), mask)},
      {m.FieldAvailable(), valueText(available(r, m), mask)},
  };
  return card(f, "card", m.CheckStorage(), definitionList(f, items));
}

std::string security(Flavour f, const Report& r, const locales::Messages& m, const Mask& mask) {
  std::vector<Item> items;
  for (locales::MessageMethod title :
       {&locales::Messages::CheckActivation, &locales::Messages::CheckFindMy,
        &locales::Messages::CheckSupervision, &locales::Messages::CheckMDM,
        &locales::Messages::CheckProfiles}) {
    std::string label = (m.*title)();
    std::string value = checkValue(findCheck(r, label), mask);
    items.push_back({std::move(label), std::move(value)});
  }
  return card(f, "card wide", m.HtmlSecurityTitle(), definitionList(f, items));
}

}  // namespace

std::string reportBatteryGauge(const Report& r) {
  const Check* health = findCheck(r, locales::In(r.Lang).CheckBatteryHealth());
  return batteryGauge(batteryHealth(r), health ? health->Status : Status::Unknown);
}

std::string frontPage(Flavour f, const Report& r, const Mask& mask, bool masked,
                      std::string_view version) {
  const auto m = locales::In(r.Lang);
  std::string out = header(f, r, m, version);
  out += verdict(f, r, m);
  out += issues(f, r, m, mask);
  if (f == Flavour::Print) {
    // Qt's engine knows no grid: the same two columns as a table.
    out += fmt::format(
        R"(<table width="100%" cellspacing="0" cellpadding="0"><tr><td width="50%">{}</td><td width="12"></td><td width="50%">{}{}</td></tr></table>)",
        phone(f, r, m, mask), battery(f, r, m, mask), storage(f, r, m, mask));
    out += security(f, r, m, mask);
  } else {
    out += R"(<div class="grid">)";
    out += phone(f, r, m, mask);
    out += battery(f, r, m, mask);
    out += storage(f, r, m, mask);
    out += security(f, r, m, mask);
    out += "</div>";
  }
  if (masked) out += fmt::format(R"(<p class="note">{}</p>)", escapeText(m.HtmlMasked()));
  return out;
}

}  // namespace velkaro::inspect::html
