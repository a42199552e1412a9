#include "gui/present/report/checks_table.h"

#include <algorithm>

#include "gui/present/rows.h"
#include "locales/messages.h"

namespace velkaro::gui::present {

std::vector<ColumnTitle> checksHeader(std::string_view lang) {
  const auto m = locales::In(lang);
  return {{m.ReportColumnItem(), 140},
          {m.ReportColumnFactory(), 0},
          {m.ReportColumnRead(), 0},
          {m.ReportColumnResult(), 84}};
}

Cell readingCell(const inspect::Reading& reading, const inspect::Mask& mask) {
  if (reading.Value.empty()) return Cell{kNoValue, {}, true};
  return Cell{mask(reading.Value), reading.Date, false};
}

CheckLine checkLine(std::string_view lang, bool shaded, const inspect::Mask& mask,
                    const inspect::Check& c) {
  CheckLine line{c.Category + "/" + c.Title, c.Name(), shaded};
  if (!c.Factory.Value.empty() || !c.Read.Value.empty()) {
    line.factory = readingCell(c.Factory, mask);
    line.read = readingCell(c.Read, mask);
  } else if (!c.Value.empty()) {
    line.read = Cell{mask(c.Value), {}, false};
  } else {
    line.read = Cell{locales::In(lang).ValueNotRead(), {}, true};
  }
  line.status = c.Status;
  line.statusLabel = inspect::Label(c.Status, lang);
  line.statusIcon = statusIcon(c.Status);
  line.statusPaint = statusPaint(c.Status);
  if (!c.Detail.empty()) {
    (c.Status == inspect::Status::Pass ? line.tooltip : line.detail) = mask(c.Detail);
  }
  return line;
}

std::vector<CheckGroup> checksTable(const inspect::Report& report, const inspect::Mask& mask) {
  std::vector<CheckGroup> groups;
  for (const inspect::Check& c : report.Checks) {
    auto group = std::ranges::find(groups, c.Category, &CheckGroup::category);
    if (group == groups.end()) {
      groups.push_back({"cat/" + c.Category, c.Category, {}});
      group = std::prev(groups.end());
    }
    const bool shaded = group->lines.size() % 2 == 0;
    group->lines.push_back(checkLine(report.Lang, shaded, mask, c));
  }
  return groups;
}

}  // namespace velkaro::gui::present
