#include "history/select.h"

#include <fmt/format.h>

namespace velkaro::history {

std::string whereSql(const Filter& filter, std::string_view udidParam,
                     std::string_view serialParam) {
  const std::string udid = fmt::format("udid = {}", udidParam);
  const std::string serial = fmt::format("serial = {}", serialParam);
  if (!filter.udid.empty() && !filter.serial.empty())
    return fmt::format(" WHERE ({} OR {})", udid, serial);
  if (!filter.udid.empty()) return " WHERE " + udid;
  if (!filter.serial.empty()) return " WHERE " + serial;
  return "";
}

std::string selectSql(const Filter& filter, bool reports, std::string_view tail,
                      std::string_view udidParam, std::string_view serialParam) {
  // A list without reports leaves the column out, so listing never touches the blobs' pages.
  std::string columns(kColumns);
  if (!reports) columns.replace(columns.rfind(", report"), std::string::npos, ", ''");
  return fmt::format("SELECT {} FROM inspections{} ORDER BY time_ms DESC, id DESC {}", columns,
                     whereSql(filter, udidParam, serialParam), tail);
}

}  // namespace velkaro::history
