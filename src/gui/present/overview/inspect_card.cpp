#include "gui/present/overview/inspect_card.h"

#include <algorithm>

namespace velkaro::gui::present {

InspectCard inspectCard(std::string_view lang, const inspect::Report* report) {
  InspectCard card;
  std::vector<inspect::CategoryStatus> statuses;
  if (report) {
    const inspect::Verdict v = report->Verdict();
    card.verdictText = v.Text;
    card.verdictPaint = statusPaint(v.Status);
    statuses = report->CategoryStatuses();
  }
  for (std::string& label : inspect::Categories(lang)) {
    CategoryRow row{std::move(label)};
    if (report) {
      const auto it = std::ranges::find(statuses, row.label, &inspect::CategoryStatus::Name);
      const inspect::Status s = it == statuses.end() ? inspect::Status::Unknown : it->Status;
      row.status = s;
      row.icon = statusIcon(s);
      row.paint = statusPaint(s);
      row.tooltip = inspect::Label(s, lang);
    }
    card.categories.push_back(std::move(row));
  }
  return card;
}

}  // namespace velkaro::gui::present
