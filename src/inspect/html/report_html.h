// HTML: the report as one page to hand over, print or save as PDF. A self-contained HTML5
// document: styles and pictures inside it, no scripts, nothing fetched, every word from the
// catalogue in the report's language and everything the phone said escaped as text.
#pragma once

#include <string>
#include <string_view>

#include "inspect/analysis/report.h"

namespace velkaro::inspect {

// With `hideIDs` every marked identifier shows in its masked form (present) and
// page 1 says so. The document ends with a line feed.
std::string HTML(const Report& r, bool hideIDs);
// The same page with `seal`, ready markup (the signature's QR code and line), at the end of page 1.
std::string HTML(const Report& r, bool hideIDs, std::string_view seal);

// The same page for printing with Qt's rich-text engine (the window's PDF): the same content and
// order in the HTML subset that engine lays out, and the two pictures as SVG documents for the
// printer to supply under the names the page gives them.
struct PrintablePage {
  std::string html;
  std::string verdictMark;   // SVG, named html::kVerdictImage in the page
  std::string batteryGauge;  // SVG, named html::kBatteryImage
};
PrintablePage Printable(const Report& r, bool hideIDs);
// The same with `seal` (the signature's markup in the engine's subset) at the end of page 1.
PrintablePage Printable(const Report& r, bool hideIDs, std::string_view seal);

}  // namespace velkaro::inspect
