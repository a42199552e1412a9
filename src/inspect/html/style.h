// The HTML report's one style sheet, written into the page: a sheet of paper on a screen, one
// column on a narrow one, and A4 or Letter pages in print with the checks starting on page 2.
#pragma once

#include <string_view>

#include "inspect/record/status.h"

namespace velkaro::inspect::html {

std::string_view pageStyle();

// The same look in the CSS that Qt's rich-text engine understands, for the window's PDF.
std::string_view printStyle();

// The class that gives a status its colour: "s-pass", "s-info", "s-warn", "s-fail", "s-unknown".
std::string_view statusClass(Status s);

// The fill colour of a status's marks, as in the window's light theme.
std::string_view statusColor(Status s);

}  // namespace velkaro::inspect::html
