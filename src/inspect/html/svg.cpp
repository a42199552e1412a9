#include "inspect/html/svg.h"

#include <fmt/format.h>

#include <algorithm>

#include "inspect/html/escape.h"
#include "inspect/html/style.h"

namespace velkaro::inspect::html {
namespace {

// The white symbol on the disc, in a 48 x 48 box.
std::string_view symbol(Status s) {
  switch (s) {
    case Status::Pass:
      return R"(<path d="M14 25l7 7 13-15" fill="none" stroke="#fff" stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"/>)";
    case Status::Info:
      return R"(<circle cx="24" cy="15" r="3" fill="#fff"/><path d="M24 22v13" stroke="#fff" stroke-width="4.5" stroke-linecap="round"/>)";
    case Status::Warn:
      return R"(<path d="M24 12v15" stroke="#fff" stroke-width="4.5" stroke-linecap="round"/><circle cx="24" cy="35" r="3" fill="#fff"/>)";
    case Status::Fail:
      return R"(<path d="M16 16l16 16M32 16L16 32" stroke="#fff" stroke-width="4.5" stroke-linecap="round"/>)";
    default:
      return R"(<path d="M18 19a6 6 0 1 1 8.5 5.4c-1.6.8-2.5 2-2.5 3.8v.8" fill="none" stroke="#fff" stroke-width="4" stroke-linecap="round"/><circle cx="24" cy="35.5" r="2.8" fill="#fff"/>)";
  }
}

}  // namespace

std::string verdictMark(Status s, std::string_view label) {
  return fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48" role="img" aria-label="{}"><circle cx="24" cy="24" r="23" fill="{}"/>{}</svg>)",
      escapeText(label), statusColor(s), symbol(s));
}

std::string batteryGauge(std::optional<double> health, Status s) {
  std::string fill;
  if (health) {
    const double width = 82.0 * std::clamp(*health, 0.0, 100.0) / 100.0;
    fill = fmt::format(R"(<rect x="5" y="6" width="{:.1f}" height="28" rx="3" fill="{}"/>)", width,
                       statusColor(s));
  }
  return fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 96 40" aria-hidden="true"><rect x="1.5" y="2.5" width="89" height="35" rx="6" fill="none" stroke="#a1a1aa" stroke-width="3"/><rect x="91" y="13" width="4" height="14" rx="1.5" fill="#a1a1aa"/>{}</svg>)",
      fill);
}

}  // namespace velkaro::inspect::html
