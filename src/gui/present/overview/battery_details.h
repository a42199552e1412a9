// The battery details dialog's texts: the charging text, the charge rows, the health rows with
// the rating in its colour, every battery reading in its order, and the notes below.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/present/rows.h"
#include "inspect/analysis/battery.h"

namespace velkaro::gui::present {

// "Charging", "Plugged in" or "Not charging", with " · 5.2 W" while the charging power is above 0.
std::string chargingText(std::string_view lang, const inspect::Battery& b);

// Charging, charge level (with a level), temperature (when asked and known); rows with an empty
// value are left out.
std::vector<Row> chargeRows(std::string_view lang, const inspect::Battery& b, bool temperature);

// Battery health (when above 0), charge cycles (with a count) and the rating in its status
// colour at weight 600 (when the battery has one).
std::vector<Row> healthRows(std::string_view lang, const inspect::Battery& b);

// Maker, manufactured, serial, the three capacities, voltage, boot voltage, current, the warning
// and critical levels, resistance and the analytics log's health, cycles and date; rows without
// a value are left out.
std::vector<Row> readingRows(std::string_view lang, const inspect::Battery& b);

// Millivolts as volts with two decimals; empty for 0 or less.
std::string voltsText(std::string_view lang, std::int64_t millivolts);

// The footnote, then the analytics log's note when the battery has one.
std::vector<std::string> batteryNotes(std::string_view lang, const inspect::Battery& b);

}  // namespace velkaro::gui::present
