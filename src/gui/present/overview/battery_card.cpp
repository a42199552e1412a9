#include "gui/present/overview/battery_card.h"

#include "gui/present/text.h"
#include "locales/messages.h"

namespace velkaro::gui::present {

double shownHealth(const inspect::Battery& b) { return b.Health(); }

std::string shownHealthText(std::string_view lang, const inspect::Battery& b) {
  const double h = shownHealth(b);
  if (h <= 0) return {};
  return locales::In(lang).ValuePercent(roundHalfAway(h));
}

double chargingPower(const inspect::Battery& b) {
  if (!b.IsCharging) return 0;
  const double watts = static_cast<double>(b.VoltageMV) * static_cast<double>(b.AmperageMA) / 1e6;
  return watts < 0 ? 0 : watts;
}

Paint levelBadgePaint(std::int64_t percent) {
  return Paint::of(percent <= 20 ? ThemeRole::Warning : ThemeRole::Success);
}

BatteryCard batteryCard(std::string_view lang, const std::optional<inspect::Battery>& battery) {
  const auto m = locales::In(lang);
  BatteryCard card{m.BatteryCardTitle()};
  if (!battery) {
    card.note = m.BatteryUnread();
    return card;
  }
  const inspect::Battery& b = *battery;
  card.hasBattery = true;
  if (b.HasCurrentLevel) {
    const double watts = chargingPower(b);
    card.badge = LevelBadge{m.ValuePercent(b.CurrentPercent), levelBadgePaint(b.CurrentPercent),
                            b.IsCharging, watts > 0 ? m.ValueWatts(watts) : std::string()};
  }
  if (std::string health = shownHealthText(lang, b); !health.empty())
    card.rows.push_back({"heart", m.CheckBatteryHealth(), std::move(health)});
  if (b.HasCycleCount) card.rows.push_back({"cycle", m.CheckCycles(), m.ValueCycles(b.CycleCount)});
  if (shownHealth(b) <= 0 && !b.HasCycleCount) card.note = m.BatteryCardNoHealth();
  return card;
}

}  // namespace velkaro::gui::present
