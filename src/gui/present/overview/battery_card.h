// The overview's battery card and the battery figures the battery details share with it: the
// shown health, the charging power and the level badge.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/present/paint.h"
#include "gui/present/rows.h"
#include "inspect/analysis/battery.h"

namespace velkaro::gui::present {

// The gauge's health when at least 1, else the log's when at least 1, else the one computed
// from the capacities; shown only when above 0.
double shownHealth(const inspect::Battery& b);

// "86%" for a shown health of 85.5; empty when the health is not above 0.
std::string shownHealthText(std::string_view lang, const inspect::Battery& b);

// Watts while charging: millivolts times milliamperes over 1,000,000, 0 when that is negative;
// 0 when not charging.
double chargingPower(const inspect::Battery& b);

// The level badge's ground: warning at 20 % and below, success above.
Paint levelBadgePaint(std::int64_t percent);

struct LevelBadge {
  std::string text{};  // "20%", in white
  Paint paint{};
  bool bolt = false;    // while charging
  std::string watts{};  // beside the badge while the charging power is above 0
};

struct IconRow {
  std::string icon{};  // "heart" or "cycle"
  std::string label{};
  std::string value{};

  bool operator==(const IconRow&) const = default;
};

struct BatteryCard {
  std::string title{};
  bool hasBattery = false;            // with it the "Details" button shows
  std::optional<LevelBadge> badge{};  // with a battery that has a current level
  std::vector<IconRow> rows{};        // health and cycles, each only with a value
  std::string note{};  // "Health not reported", or "Could not read the battery" without one
};

BatteryCard batteryCard(std::string_view lang, const std::optional<inspect::Battery>& battery);

}  // namespace velkaro::gui::present
