/*
 * Gathers a battery's figures from whichever source the record has and derives its health and
 * rating. parseBattery picks one main source, the registry record before the gas gauge before the
 * plain charge level, and the fill functions set a Has flag beside figures for which zero could be
 * a reading. The caller then runs identify for what the serial tells, and may add the analytics
 * figures, which Health takes into account.
 */
#include "inspect/analysis/battery.h"

#include <initializer_list>

#include "devtable/current.h"
#include "inspect/analysis/accessors.h"
#include "inspect/reference/serial_date.h"
#include "locales/messages.h"
#include "plistx/plist.h"

namespace velkaro::inspect {
namespace {

// The registry record keeps some figures at its top level and others in its BatteryData
// dictionary, differently across iOS versions, so each key is looked for in both.
class Record {
 public:
  explicit Record(const plistx::Dictionary& reg) : reg(reg) {
    // data stays null when BatteryData is missing, and num then searches the top level alone.
    if (const auto* d = plistx::find(reg, "BatteryData")) data = plistx::Dict(*d);
  }

  std::optional<std::int64_t> num(std::initializer_list<std::string_view> keys,
                                  bool (*accept)(std::int64_t) = nullptr) const {
    // For each key the top level is tried before BatteryData, and the first key that yields a
    // number wins. A number that accept refuses does not end the search: with MaxCapacity 100 at
    // the top and 3100 in BatteryData, the capacity filter gives 3100.
    for (auto key : keys) {
      for (const plistx::Dictionary* d : {&reg, data}) {
        if (d == nullptr) continue;
        if (auto n = number(plistx::find(*d, key)); n && (accept == nullptr || accept(*n)))
          return n;
      }
    }
    return std::nullopt;
  }

  const plistx::Dictionary& reg;
  const plistx::Dictionary* data = nullptr;
};

void computeHealth(Battery& b) {
  // Must run after both capacities are set. The test for a design capacity above zero prevents a
  // division by zero; 2700 of 3000 mAh gives 90.
  if (b.HasDesign && b.HasMax && b.DesignCapacity > 0)
    b.HealthPercent =
        static_cast<double>(b.MaxCapacity) * 100.0 / static_cast<double>(b.DesignCapacity);
}

void fromRegistry(Battery& b, const plistx::Dictionary& reg, const plistx::Dictionary* gauge) {
  const Record r(reg);
  b.Present = true;
  // The comma keeps both assignments under the one if, so a figure and its flag are set together
  // or not at all.
  if (auto n = r.num({"DesignCapacity"})) b.DesignCapacity = *n, b.HasDesign = true;
  // Each capacity key counts only when it holds a capacity: zero means not measured, and
  // MaxCapacity of 100 or less is a percentage on newer systems.
  std::optional<std::int64_t> max =
      r.num({"NominalChargeCapacity"}, [](std::int64_t n) { return n > 0; });
  if (!max) max = r.num({"AppleRawMaxCapacity"}, [](std::int64_t n) { return n > 0; });
  if (!max) max = r.num({"MaxCapacity"}, [](std::int64_t n) { return n > 100; });
  if (max) b.MaxCapacity = *max, b.HasMax = true;
  computeHealth(b);
  // An implausible percentage leaves SystemHealth at 0, which Health reads as absent, so the next
  // source is used.
  if (auto n = r.num({"MaximumCapacityPercent"}, plausibleHealthPercent)) b.SystemHealth = *n;
  if (auto n = r.num({"CycleCount"})) b.CycleCount = *n, b.HasCycleCount = true;
  b.ResistanceMetric = r.num({"BatteryHealthMetric"}).value_or(0);
  // Only 0 to 100 can be a charge level; a larger number under this key is skipped, and the flag
  // stays off if no other is found.
  if (auto n = r.num({"CurrentCapacity"}, [](std::int64_t n) { return n >= 0 && n <= 100; }))
    b.CurrentPercent = *n, b.HasCurrentLevel = true;
  // The record counts in hundredths of a degree: 2950 becomes 29.5.
  if (auto n = r.num({"Temperature"}))
    b.TemperatureC = static_cast<double>(*n) / 100.0, b.HasTemperature = true;
  if (auto n = r.num({"AppleRawCurrentCapacity"})) b.CurrentMAh = *n, b.HasCurrentMAh = true;
  b.BootVoltageMV = r.num({"BootVoltage"}).value_or(0);
  if (auto f = boolean(plistx::find(reg, "AtWarnLevel"))) b.AtWarnLevel = *f, b.HasWarnLevel = true;
  if (auto f = boolean(plistx::find(reg, "AtCriticalLevel")))
    b.AtCriticalLevel = *f, b.HasCriticalLevel = true;
  b.VoltageMV = r.num({"Voltage", "AppleRawBatteryVoltage"}).value_or(0);
  b.AmperageMA = r.num({"InstantAmperage", "Amperage"}).value_or(0);
  b.IsCharging = boolean(plistx::find(reg, "IsCharging")).value_or(false);
  b.ExternalPower = boolean(plistx::find(reg, "ExternalConnected")).value_or(false);
  b.Serial = text(plistx::find(reg, "Serial"));
  if (b.Serial.empty() && r.data) b.Serial = text(plistx::find(*r.data, "Serial"));
  // The gauge's count is kept beside the registry's own and never replaces it, so that the
  // consistency check can compare the two.
  if (gauge) {
    if (auto n = number(plistx::find(*gauge, "CycleCount")))
      b.GaugeCycleCount = *n, b.HasGaugeCycles = true;
  }
}

void fromGauge(Battery& b, const plistx::Dictionary& gauge) {
  b.Present = true;
  if (auto n = number(plistx::find(gauge, "DesignCapacity")))
    b.DesignCapacity = *n, b.HasDesign = true;
  // As with MaxCapacity above, 100 or less is not taken for a capacity in mAh.
  if (auto n = number(plistx::find(gauge, "FullChargeCapacity")); n && *n > 100)
    b.MaxCapacity = *n, b.HasMax = true;
  if (auto n = number(plistx::find(gauge, "CycleCount"))) b.CycleCount = *n, b.HasCycleCount = true;
  computeHealth(b);
}

}  // namespace

double Battery::Health() const {
  // A reported percentage goes before the computed one: with SystemHealth 0, LogHealth 88 and
  // HealthPercent 86.4 the answer is 88. LogHealth counts only once the analytics log has been
  // merged in.
  if (SystemHealth >= 1) return static_cast<double>(SystemHealth);
  if (LogHealth >= 1) return static_cast<double>(LogHealth);
  return HealthPercent;
}

std::pair<std::string, Status> Battery::Rating(std::string_view lang) const {
  const double h = Health();
  if (h <= 0) return {std::string(), Status::Unknown};
  const auto m = locales::In(lang);
  // The unrounded figure is compared, so 79.6 rates as worn.
  if (h >= kGoodBatteryHealth) return {m.RatingGood(), Status::Pass};
  return {m.RatingWorn(), Status::Warn};
}

void Battery::identify(std::string_view lang, TimePoint now) {
  // Both members are overwritten, so a serial that matches nothing clears them.
  Maker = devtable::Current().BatteryMaker(Serial, lang).value_or(std::string());
  Made = PartDate(Serial, now);
}

std::optional<Battery> parseBattery(const RawData& raw) {
  const plistx::Dictionary* gauge = nullptr;
  if (raw.DiagAll)
    if (const auto* g = plistx::find(*raw.DiagAll, "GasGauge")) gauge = plistx::Dict(*g);
  Battery b;
  // The sources are not blended: with a registry record the gauge adds only its cycle count. The
  // last branch knows just the charge level and charging state, so such a battery has no health
  // until a log supplies one.
  if (raw.BatteryReg) {
    fromRegistry(b, *raw.BatteryReg, gauge);
  } else if (gauge) {
    fromGauge(b, *gauge);
  } else {
    Values v(raw);
    auto level = v.domainNum("com.apple.mobile.battery", "BatteryCurrentCapacity");
    if (!level) return std::nullopt;
    b.Present = true;
    b.CurrentPercent = *level;
    b.HasCurrentLevel = true;
    b.IsCharging =
        boolean(v.domain("com.apple.mobile.battery", "BatteryIsCharging")).value_or(false);
  }
  return b;
}

}  // namespace velkaro::inspect
