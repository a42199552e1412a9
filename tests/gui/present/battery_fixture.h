// A battery with only its power figures set, for the charging rules.
#pragma once

#include <cstdint>

#include "inspect/analysis/battery.h"

namespace velkaro::gui::present {

inline inspect::Battery powered(bool charging, bool external, std::int64_t millivolts,
                                std::int64_t milliamperes) {
  inspect::Battery b;
  b.IsCharging = charging;
  b.ExternalPower = external;
  b.VoltageMV = millivolts;
  b.AmperageMA = milliamperes;
  return b;
}

}  // namespace velkaro::gui::present
