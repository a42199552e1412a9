// The SQL both stores share to read and delete a phone's inspections.
#pragma once

#include <string>
#include <string_view>

#include "history/inspection.h"

namespace velkaro::history {

// The columns in the order the stores read them; the report (compressed) is the last.
inline constexpr std::string_view kColumns =
    "id, time_ms, udid, serial, imei, imei2, device_name, model, ios, verdict, verdict_text, "
    "first_issue, lang, report_size, report";

// " WHERE ..." for the filter with its UDID and serial as the given parameters; empty for all.
std::string whereSql(const Filter& filter, std::string_view udidParam,
                     std::string_view serialParam);
// The newest-first query of a list, with or without the report column, then `tail`.
std::string selectSql(const Filter& filter, bool reports, std::string_view tail,
                      std::string_view udidParam = "?1", std::string_view serialParam = "?2");

}  // namespace velkaro::history
