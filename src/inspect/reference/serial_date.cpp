#include "inspect/reference/serial_date.h"

#include <algorithm>

#include "base/ascii.h"
#include "locales/messages.h"
#include "plistx/utf.h"

namespace velkaro::inspect {
namespace {

using Clock = std::chrono::system_clock;

constexpr std::string_view kYearLetters = "CDFGHJKLMNPQRSTVWXYZ";
constexpr std::string_view kWeekLetters = "123456789CDFGHJKLMNPQRTVWXY";

std::string trimmedUpper(std::string_view s) { return asciiUpper(trimAscii(s)); }

int yearOf(Clock::time_point t) {
  const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(t)};
  return static_cast<int>(ymd.year());
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string SerialDate::Text(std::string_view lang) const {
  const auto m = locales::In(lang);
  return Ambiguous ? m.SerialWeekAmbiguous(Week, Year) : m.SerialWeek(Week, Year);
}

std::optional<SerialDate> DecodeSerial(std::string_view serial, int modelYear,
                                       Clock::time_point now) {
  const std::string s = trimmedUpper(serial);
  // Positions count characters, so a non-ASCII character cannot shift the letters read.
  const auto chars = plistx::splitCodePoints(s);
  if (chars.size() != 12 || chars[3].size() != 1 || chars[4].size() != 1) return std::nullopt;
  const auto yearIndex = kYearLetters.find(chars[3][0]);
  const auto weekIndex = kWeekLetters.find(chars[4][0]);
  if (yearIndex == std::string_view::npos || weekIndex == std::string_view::npos)
    return std::nullopt;

  // Each year letter stands for one half of a year; odd ones are the second half.
  const int week = static_cast<int>(weekIndex) + 1 + (yearIndex % 2 == 1 ? 26 : 0);
  if (week > 53) return std::nullopt;
  const int yearInDecade = static_cast<int>(yearIndex) / 2;

  const int currentYear = yearOf(now);
  std::vector<int> kept;
  for (int decade = 2010; decade <= currentYear; decade += 10) {
    const int candidate = decade + yearInDecade;
    if (candidate > currentYear) continue;
    if (modelYear > 0 && candidate < modelYear - 1) continue;
    kept.push_back(candidate);
  }
  if (kept.empty()) return std::nullopt;
  return SerialDate{
      .Year = kept.front(), .Week = week, .Ambiguous = modelYear <= 0 && kept.size() > 1};
}

Clock::time_point isoDate(int year, int week, int day) {
  using namespace std::chrono;
  const sys_days jan4{std::chrono::year{year} / January / 4};
  const sys_days week1Monday = jan4 - days{weekday{jan4}.iso_encoding() - 1};
  return week1Monday + days{(week - 1) * 7 + (day - 1)};
}

std::optional<Clock::time_point> PartDate(std::string_view serial, Clock::time_point now) {
  // Lengths and positions count characters, not bytes.
  const auto chars = plistx::splitCodePoints(serial);
  if (chars.size() < 12) return std::nullopt;
  const auto at = [&](std::size_t i) { return chars[i].size() == 1 ? chars[i][0] : '\0'; };
  if (at(0) < 'A' || at(0) > 'Z') return std::nullopt;
  for (std::size_t i = 3; i < 7; ++i)
    if (!isDigit(at(i))) return std::nullopt;
  const int yearDigit = at(3) - '0';
  const int week = (at(4) - '0') * 10 + (at(5) - '0');
  const int day = at(6) - '0';
  if (week < 1 || week > 53 || day < 1 || day > 7) return std::nullopt;

  // The latest year ending in the digit that is not after the analysis year. A date past the
  // analysis time is left undated rather than moved a decade back: the serial is not trusted.
  const int nowYear = yearOf(now);
  const int year = nowYear - (((nowYear - yearDigit) % 10) + 10) % 10;
  const auto made = isoDate(year, week, day);
  if (made > now) return std::nullopt;
  return made;
}

std::optional<Clock::time_point> deviceMade(const std::optional<SerialDate>& device) {
  if (!device || device->Ambiguous) return std::nullopt;
  return isoDate(device->Year, device->Week, 7);
}

NewerParts partsNewer(const std::map<std::string, std::string>& serials,
                      const std::optional<SerialDate>& device, Clock::time_point now) {
  NewerParts out;
  const auto deviceDate = deviceMade(device);
  if (!deviceDate) return out;
  // The map is ordered by name in byte order already, which is the order the report wants.
  for (const auto& [name, serial] : serials) {
    const auto made = PartDate(serial, now);
    if (!made) continue;
    ++out.dated;
    if (*made > *deviceDate) out.parts.push_back({.name = name, .serial = serial, .made = *made});
  }
  return out;
}

}  // namespace velkaro::inspect
