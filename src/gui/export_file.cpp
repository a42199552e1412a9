#include "gui/export_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "base/local_time.h"
#include "inspect/report/report_json.h"
#include "inspect/report/report_text.h"
#include "locales/locales.h"

namespace velkaro::gui {

std::string proposedFileName(const inspect::Report& r) {
  std::string name = locales::In(r.Lang).ExportFileName();
  if (!r.Summary.Serial.empty()) name += "-" + r.Summary.Serial;
  std::time_t t = std::chrono::system_clock::to_time_t(r.Time);
  std::tm local = localCalendar(t).value_or(std::tm{});
  name += fmt::format("-{:04}{:02}{:02}-{:02}{:02}.txt", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min);
  return name;
}

bool wantsJSON(std::string_view path) {
  auto slash = path.find_last_of("/\\");
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = last.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string ext(last.substr(dot));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".json";
}

Result<std::string> encodeFor(const inspect::Report& r, std::string_view path) {
  if (wantsJSON(path)) return inspect::JSON(r);
  return inspect::Text(r);
}

}  // namespace velkaro::gui
