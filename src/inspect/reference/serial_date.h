// Dates of manufacture read from serial numbers: the device's own 12-character serial codes a
// half-year and a week; part serials (battery, cameras, display) code a year digit, an ISO week
// and a weekday. A part dated after its device was fitted later.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro::inspect {

struct SerialDate {
  int Year = 0;
  int Week = 0;            // 1 to 53
  bool Ambiguous = false;  // the year could be off by a decade

  // "week 12 of 2022", with a note on the decade when the year is ambiguous.
  std::string Text(std::string_view lang) const;
};

// The date coded in an old-style 12-character serial number. The serial codes the year only
// within a decade: the decade is the earliest one that is not in the future and, when the model's
// year of release is known (above 0), not before the year ahead of the release.
std::optional<SerialDate> DecodeSerial(std::string_view serial, int modelYear,
                                       std::chrono::system_clock::time_point now);

// Midnight UTC of the day (1 Monday to 7 Sunday) of the ISO 8601 week of the week-numbering
// year, week 1 being the week that holds 4 January.
std::chrono::system_clock::time_point isoDate(int year, int week, int day);

// The date a part serial codes in its characters 4 to 7 (year digit, two-digit week, weekday),
// taking the latest matching year that is not after `now`; none when the serial does not have
// that shape or the date would lie after `now`.
std::optional<std::chrono::system_clock::time_point> PartDate(
    std::string_view serial, std::chrono::system_clock::time_point now);

// The Sunday that ends the device's week of manufacture; unknown when the device's serial date is
// unknown or its decade is ambiguous.
std::optional<std::chrono::system_clock::time_point> deviceMade(
    const std::optional<SerialDate>& device);

// A part made after the device it sits in.
struct newerPart {
  std::string name;
  std::string serial;
  std::chrono::system_clock::time_point made;
};

struct NewerParts {
  std::vector<newerPart> parts;  // sorted by name
  int dated = 0;                 // how many of the serials carried a date at all
};

// The parts, given as name to serial, whose serials date them after the device was made.
NewerParts partsNewer(const std::map<std::string, std::string>& serials,
                      const std::optional<SerialDate>& device,
                      std::chrono::system_clock::time_point now);

}  // namespace velkaro::inspect
