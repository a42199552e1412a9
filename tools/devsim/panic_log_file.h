// Panic logs as a phone writes them among its crash reports, made from a few facts: a one-line
// JSON header (bug_type "210") and a JSON body with the build, product, date and panic string
// among the other members a real log carries, or the older text body of "Key: value" lines
// followed by the panic text.
#pragma once

#include <chrono>
#include <string>

namespace velkaro::devsim {

struct PanicLogFacts {
  std::chrono::system_clock::time_point when;
  std::string osVersion;  // "iPhone OS 17.3.1 (21D61)"
  std::string product;    // "iPhone12,1"
  std::string panicString;
  bool textBody = false;  // the older form
  int serial = 0;         // makes the incident identifier of each log its own
};

std::string panicLogFile(const PanicLogFacts& facts);

// The log's name: "panic-full-YYYY-MM-DD-HHMMSS.ips" in UTC.
std::string panicLogName(std::chrono::system_clock::time_point when);

}  // namespace velkaro::devsim
