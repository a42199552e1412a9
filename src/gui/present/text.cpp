#include "gui/present/text.h"

#include <cmath>

#include "inspect/analysis/analysis.h"
#include "inspect/record/report_time.h"
#include "locales/messages.h"

namespace velkaro::gui::present {

std::string bytesText(std::string_view lang, std::int64_t bytes) {
  const auto m = locales::In(lang);
  if (bytes > 999'999'999) return m.ValueGB(static_cast<double>(bytes) / 1e9);
  return m.ValueMB(static_cast<double>(bytes) / 1e6);
}

std::int64_t roundHalfAway(double value) { return std::llround(value); }

std::string joinDot(std::string_view first, std::string_view second) {
  if (first.empty()) return std::string(second);
  if (second.empty()) return std::string(first);
  return std::string(first) + " · " + std::string(second);
}

std::string dayText(TimePoint t) { return inspect::ymd(t); }

std::string localMinuteText(TimePoint t) {
  // The local clock text without its seconds.
  std::string text = localSecondText(t);
  text.resize(text.size() - 3);
  return text;
}

std::string localSecondText(TimePoint t) { return inspect::localClock(t); }

TitleLines reportTitle(const inspect::Summary& s) {
  std::string model = joinDot(s.Marketing, s.Capacity);
  if (s.DeviceName.empty()) return {std::move(model), {}};
  return {s.DeviceName, std::move(model)};
}

}  // namespace velkaro::gui::present
