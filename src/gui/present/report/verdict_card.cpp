#include "gui/present/report/verdict_card.h"

#include <algorithm>
#include <array>

#include "locales/messages.h"

namespace velkaro::gui::present {

using inspect::Status;

namespace {

// A status outside the five counts as unknown, as its colour and label do.
Status normalized(Status s) {
  return s == Status::Pass || s == Status::Info || s == Status::Warn || s == Status::Fail
             ? s
             : Status::Unknown;
}

}  // namespace

std::vector<StatusChip> statusChips(const inspect::Report& report) {
  const auto m = locales::In(report.Lang);
  constexpr std::array order{Status::Pass, Status::Info, Status::Warn, Status::Fail,
                             Status::Unknown};
  std::vector<StatusChip> chips;
  for (Status s : order) {
    const auto count = std::ranges::count_if(
        report.Checks, [s](const inspect::Check& c) { return normalized(c.Status) == s; });
    if (count == 0 && s != Status::Pass) continue;
    chips.push_back({s, m.StatusCount(inspect::Label(s, report.Lang), count), statusPaint(s)});
  }
  return chips;
}

VerdictCard verdictCard(const inspect::Report& report) {
  const inspect::Verdict v = report.Verdict();
  return {v.Text, statusPaint(v.Status), std::string(statusIcon(v.Status)), statusChips(report)};
}

}  // namespace velkaro::gui::present
