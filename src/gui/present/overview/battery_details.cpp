#include "gui/present/overview/battery_details.h"

#include "gui/present/overview/battery_card.h"
#include "gui/present/text.h"
#include "inspect/record/id_mark.h"
#include "locales/messages.h"

namespace velkaro::gui::present {
namespace {

void add(std::vector<Row>& rows, std::string label, std::string value) {
  if (!value.empty()) rows.push_back({std::move(label), std::move(value)});
}

std::string dayOrEmpty(const std::optional<TimePoint>& t) {
  return t ? dayText(*t) : std::string();
}

}  // namespace

std::string chargingText(std::string_view lang, const inspect::Battery& b) {
  const auto m = locales::In(lang);
  const std::string state = b.IsCharging      ? m.ChargingNow()
                            : b.ExternalPower ? m.ChargingPluggedIn()
                                              : m.ChargingNot();
  const double watts = chargingPower(b);
  return watts > 0 ? m.ChargingWatts(state, watts) : state;
}

std::vector<Row> chargeRows(std::string_view lang, const inspect::Battery& b, bool temperature) {
  const auto m = locales::In(lang);
  std::vector<Row> rows;
  add(rows, m.StatCharging(), chargingText(lang, b));
  if (b.HasCurrentLevel) add(rows, m.FieldChargeLevel(), m.ValuePercent(b.CurrentPercent));
  if (temperature && b.HasTemperature)
    add(rows, m.StatTemperature(), m.ValueCelsius(b.TemperatureC));
  return rows;
}

std::vector<Row> healthRows(std::string_view lang, const inspect::Battery& b) {
  const auto m = locales::In(lang);
  std::vector<Row> rows;
  add(rows, m.CheckBatteryHealth(), shownHealthText(lang, b));
  if (b.HasCycleCount) add(rows, m.CheckCycles(), m.ValueCycles(b.CycleCount));
  const auto [rating, status] = b.Rating(lang);
  if (!rating.empty()) rows.push_back({m.FieldHealthRating(), rating, statusPaint(status), true});
  return rows;
}

std::string voltsText(std::string_view lang, std::int64_t millivolts) {
  if (millivolts <= 0) return {};
  return locales::In(lang).ValueVolts(static_cast<double>(millivolts) / 1000);
}

std::vector<Row> readingRows(std::string_view lang, const inspect::Battery& b) {
  const auto m = locales::In(lang);
  const auto yesNo = [&](bool v) { return v ? m.ValueYes() : m.ValueNo(); };
  std::vector<Row> rows;
  add(rows, m.FieldBatteryMaker(), b.Maker);
  add(rows, m.FieldManufactured(), dayOrEmpty(b.Made));
  add(rows, m.FieldBatterySerial(), inspect::markId(inspect::IdKind::PartSerial, b.Serial));
  if (b.HasDesign) add(rows, m.FieldDesignCapacity(), m.ValueMAh(b.DesignCapacity));
  if (b.HasCurrentMAh) add(rows, m.FieldCurrentCapacity(), m.ValueMAh(b.CurrentMAh));
  if (b.HasMax) add(rows, m.FieldFullChargeCapacity(), m.ValueMAh(b.MaxCapacity));
  add(rows, m.FieldVoltage(), voltsText(lang, b.VoltageMV));
  add(rows, m.FieldBootVoltage(), voltsText(lang, b.BootVoltageMV));
  if (b.AmperageMA != 0) add(rows, m.StatCurrent(), m.ValueMA(b.AmperageMA));
  if (b.HasWarnLevel) add(rows, m.FieldAtWarnLevel(), yesNo(b.AtWarnLevel));
  if (b.HasCriticalLevel) add(rows, m.FieldAtCriticalLevel(), yesNo(b.AtCriticalLevel));
  if (b.ResistanceMetric > 0) add(rows, m.FieldResistance(), std::to_string(b.ResistanceMetric));
  if (b.LogHealth > 0) add(rows, m.StatLogHealth(), m.ValuePercent(b.LogHealth));
  if (b.HasLogCycles) add(rows, m.StatLogCycles(), m.ValueCycles(b.LogCycles));
  add(rows, m.StatLogDate(), dayOrEmpty(b.LogDate));
  return rows;
}

std::vector<std::string> batteryNotes(std::string_view lang, const inspect::Battery& b) {
  const auto m = locales::In(lang);
  std::vector<std::string> notes{m.BatteryFootnote()};
  if (!b.LogNote.empty()) notes.push_back(m.BatteryLogNote(b.LogNote));
  return notes;
}

}  // namespace velkaro::gui::present
