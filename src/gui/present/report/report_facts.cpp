#include "gui/present/report/report_facts.h"

#include <algorithm>

#include "locales/messages.h"

namespace velkaro::gui::present {
namespace {

std::string checkValue(const inspect::Report& report, const std::string& title) {
  const auto it = std::ranges::find(report.Checks, title, &inspect::Check::Title);
  return it == report.Checks.end() ? std::string() : it->Value;
}

}  // namespace

std::vector<Row> reportFacts(const inspect::Report& report, const inspect::Mask& mask) {
  const auto m = locales::In(report.Lang);
  const inspect::Summary& s = report.Summary;
  std::vector<std::pair<std::string, std::string>> facts{
      {m.FieldModelIdentifier(), s.ProductType},
      {m.FieldIOSVersion(), s.IOS},
      {m.CheckSerial(), inspect::markId(inspect::IdKind::Serial, s.Serial)},
      {m.CheckRegion(), s.Region},
  };
  for (locales::MessageMethod title :
       {&locales::Messages::CheckActivation, &locales::Messages::CheckFindMy,
        &locales::Messages::CheckJailbreak, &locales::Messages::CheckBatteryHealth,
        &locales::Messages::CheckCycles}) {
    std::string label = (m.*title)();
    std::string value = checkValue(report, label);
    facts.emplace_back(std::move(label), std::move(value));
  }
  std::vector<Row> rows;
  for (auto& [label, value] : facts)
    rows.push_back(placeholderRow(std::move(label), value.empty() ? value : mask(value)));
  return rows;
}

}  // namespace velkaro::gui::present
