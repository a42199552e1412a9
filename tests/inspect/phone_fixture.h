// A healthy iPhone 11 as one collection run would record it, and helpers to find a check in a
// report. Tests change one thing about it and look at the check that changes.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "inspect/record/raw_data.h"
#include "inspect/analysis/report.h"

namespace velkaro::inspect::testing {

// 2026-06-01, the time of every analysis in the tests.
TimePoint analysisTime();
TimePoint day(int y, unsigned m, unsigned d);

// iPhone12,1 with a 12-character serial made in week 5 of 2019, every source agreeing, battery
// at 90% after 300 cycles, Face ID passing, the factory record matching.
RawData basePhone();

Bytes bytes(std::string_view s);

// The first check with the English title, or nullptr.
const Check* findCheck(const Report& r, std::string_view title);

// One change to the base phone and the check it should give (nullopt: no check with the title).
struct CheckCase {
  std::string name;
  std::function<void(RawData&)> change;
  std::string title;
  struct Want {
    std::string value;
    Status status;
    std::string detail;
  };
  std::optional<Want> want;
};

// Analyses each changed phone in English and compares the check it gives.
void expectChecks(std::span<const CheckCase> cases);

}  // namespace velkaro::inspect::testing
