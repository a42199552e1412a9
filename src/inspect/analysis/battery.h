// Battery: the battery's figures gathered from the registry record, the diagnostics gas gauge,
// the lockdown battery domain and the analytics log, with the health figure every view uses.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "inspect/record/raw_data.h"
#include "inspect/record/status.h"
#include "inspect/record/time_point.h"

namespace velkaro::inspect {

// The health from which a battery counts as good rather than worn, in percent.
inline constexpr double kGoodBatteryHealth = 80;
// A reported maximum capacity outside 1-150 % is a gauge fault, not a reading.
inline constexpr bool plausibleHealthPercent(std::int64_t percent) {
  return percent >= 1 && percent <= 150;
}

// Capacities in mAh, voltages in mV, currents in mA.
struct Battery {
  bool Present = false;
  std::int64_t DesignCapacity = 0;
  std::int64_t MaxCapacity = 0;
  double HealthPercent = 0;       // MaxCapacity * 100 / DesignCapacity; 0 when not computable
  std::int64_t SystemHealth = 0;  // the gauge's own maximum capacity in percent; 0 when absent
  std::int64_t CycleCount = 0;
  std::int64_t CurrentPercent = 0;
  double TemperatureC = 0;
  std::int64_t VoltageMV = 0;
  std::int64_t AmperageMA = 0;
  bool IsCharging = false;
  bool ExternalPower = false;
  std::string Serial;
  std::string Maker;
  std::optional<TimePoint> Made;  // from the serial; absent when it does not decode
  std::int64_t CurrentMAh = 0;
  bool HasCurrentMAh = false;
  std::int64_t BootVoltageMV = 0;
  bool AtWarnLevel = false;
  bool AtCriticalLevel = false;
  bool HasWarnLevel = false;
  bool HasCriticalLevel = false;
  bool HasCycleCount = false;
  bool HasTemperature = false;
  bool HasDesign = false;
  bool HasMax = false;
  bool HasCurrentLevel = false;
  std::int64_t GaugeCycleCount = 0;
  bool HasGaugeCycles = false;
  std::int64_t LogHealth = 0;
  std::int64_t LogCycles = 0;
  bool HasLogCycles = false;
  bool CyclesFromLog = false;
  std::int64_t ResistanceMetric = 0;
  std::optional<TimePoint> LogDate;
  std::string LogFile;
  std::string LogNote;  // why no analytics record was found, localised

  // The gauge's health, else the log's, else the one computed from the capacities.
  double Health() const;
  // "Good" with pass from 80%, "Worn" with warn below, nothing with unknown when no health.
  std::pair<std::string, Status> Rating(std::string_view lang) const;
  // Fills Maker (device table, by serial prefix) and Made (the date the serial codes).
  void identify(std::string_view lang, TimePoint now);
};

// The battery the record reports, without the analytics log; none when no source has one.
std::optional<Battery> parseBattery(const RawData& raw);

}  // namespace velkaro::inspect
