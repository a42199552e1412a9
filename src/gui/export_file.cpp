#include "gui/export_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "inspect/report/report_json.h"
#include "inspect/report/report_text.h"
#include "locales/locales.h"

namespace velkaro::gui {

std::string proposedFileName(const inspect::Report& r) {
  std::string name = locales::In(r.Lang).ExportFileName();
  if (!r.Summary.Serial.empty()) name += "-" + r.Summary.Serial;
  std::time_t t = std::chrono::system_clock::to_time_t(r.Time);
  std::tm local{};
  localtime_r(&t, &local);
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

Result<void> writeReplacing(const std::string& path, std::string_view bytes) {
  auto osError = [](std::string_view what, const std::string& p) {
    return fail(fmt::format("{} {}: {}", what, p, std::strerror(errno)));
  };
  std::string temp = path + ".velkaro-partial";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return osError("create", temp);
  // The umask may have taken bits away; the file is for reading by anyone.
  ::fchmod(fd, 0644);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      auto err = osError("write", temp);
      ::close(fd);
      ::unlink(temp.c_str());
      return err;
    }
    done += static_cast<std::size_t>(n);
  }
  bool synced = ::fsync(fd) == 0;
  if (!synced || ::close(fd) != 0) {
    if (!synced) ::close(fd);
    auto err = osError("write", temp);
    ::unlink(temp.c_str());
    return err;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    auto err = osError("rename", path);
    ::unlink(temp.c_str());
    return err;
  }
  return {};
}

}  // namespace velkaro::gui
