#include <algorithm>
#include <map>

#include "inspect/analysis/report.h"
#include "locales/messages.h"

namespace velkaro::inspect {

std::vector<std::string> Categories(std::string_view lang) {
  const auto m = locales::In(lang);
  return {m.CategorySecurity(), m.CategoryParts(),    m.CategoryBasic(),
          m.CategoryIdentity(), m.CategoryCellular(), m.CategoryBattery()};
}

std::vector<CategoryStatus> Report::CategoryStatuses() const {
  std::map<std::string, inspect::Status, std::less<>> worst;
  for (const Check& c : Checks) {
    auto [it, fresh] = worst.try_emplace(c.Category, c.Status);
    if (!fresh && severity(c.Status) > severity(it->second)) it->second = c.Status;
  }
  std::vector<CategoryStatus> out;
  for (std::string& name : Categories(Lang)) {
    auto it = worst.find(name);
    const auto status = it == worst.end() ? Status::Unknown : it->second;
    out.push_back({std::move(name), status});
  }
  return out;
}

std::vector<Check> Report::Issues() const {
  const auto order = Categories(Lang);
  auto rank = [&](const Check& c) {
    return std::find(order.begin(), order.end(), c.Category) - order.begin();
  };
  std::vector<Check> out;
  for (auto wanted : {Status::Fail, Status::Warn}) {
    std::vector<Check> group;
    for (const Check& c : Checks)
      if (c.Status == wanted) group.push_back(c);
    std::stable_sort(group.begin(), group.end(),
                     [&](const Check& a, const Check& b) { return rank(a) < rank(b); });
    std::move(group.begin(), group.end(), std::back_inserter(out));
  }
  return out;
}

Verdict Report::Verdict() const {
  const auto m = locales::In(Lang);
  auto any = [&](auto pred) { return std::any_of(Checks.begin(), Checks.end(), pred); };
  if (any([](const Check& c) { return c.Status == Status::Fail; }))
    return {m.VerdictFail(), Status::Fail};
  if (any([](const Check& c) { return c.Status == Status::Warn; }))
    return {m.VerdictWarn(), Status::Warn};
  if (any([](const Check& c) { return c.Status != Status::Pass && c.Status != Status::Info; }))
    return {m.VerdictUnknown(), Status::Info};
  return {m.VerdictPass(), Status::Pass};
}

}  // namespace velkaro::inspect
