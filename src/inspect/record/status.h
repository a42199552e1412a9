// Status: how a check came out, with its JSON name, its localised label and the severity by which
// checks are condensed into category statuses and the verdict.
#pragma once

#include <string>
#include <string_view>

namespace velkaro::inspect {

enum class Status : int { Unknown = 0, Pass = 1, Info = 2, Warn = 3, Fail = 4 };

// "unknown", "pass", "info", "warn", "fail"; any other value gives "unknown".
std::string_view String(Status s);
// The localised label; any other value gives the label of unknown.
std::string Label(Status s, std::string_view lang);
// Ranking for condensing, least to most severe: pass, info, unknown, warn, fail. An unknown
// outranks info because something could not be read, yet is not a finding.
int severity(Status s);

}  // namespace velkaro::inspect
