// A report check made in one line, for the tests of the report's views.
#pragma once

#include <string>
#include <utility>

#include "inspect/analysis/report.h"

namespace velkaro::test_support {

inline inspect::Check check(std::string category, std::string title, std::string value,
                            inspect::Status s, std::string detail = {}) {
  inspect::Check c;
  c.Category = std::move(category);
  c.Title = std::move(title);
  c.Value = std::move(value);
  c.Status = s;
  c.Detail = std::move(detail);
  return c;
}

}  // namespace velkaro::test_support
