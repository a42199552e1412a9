// ReportFolder: the folder a batch leaves its reports in. Every phone gets file names of its own,
// even two phones that claim the same serial number, and each file appears whole or not at all.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "inspect/record/time_point.h"

namespace velkaro::cli {

// "<id>-<yyyymmdd-hhmm>" in local time. The id comes from the phone, so everything but ASCII
// letters, digits, "-" and "_" becomes "_" and it is cut to 64 characters: a tampered phone
// cannot reach another folder or hide a file.
std::string reportStem(std::string_view id, inspect::TimePoint time);

class ReportFolder {
 public:
  // Fails unless `dir` is an existing folder in which a file can be made, so that a batch stops
  // before it touches any phone.
  static Result<ReportFolder> open(std::filesystem::path dir);

  // A stem that no earlier claim got and that names no file there with any of the extensions:
  // the stem itself, else the stem with -2, -3, ... Its files are made, empty, at once and only
  // where no file is (another run or program claiming at the same moment gets another stem).
  // Safe from any thread; an error when the folder takes no new file.
  Result<std::string> claim(const std::string& stem, const std::vector<std::string>& extensions);

  // Writes a claimed file whole (writeFile, in the place of the empty one); gives its path.
  Result<std::filesystem::path> write(const std::string& name, std::string_view bytes) const;

  // Removes the claimed files of `stem` that were not written (still empty), after a failure.
  void releaseUnwritten(const std::string& stem, const std::vector<std::string>& extensions) const;

  const std::filesystem::path& path() const { return dir; }

 private:
  struct Claims {
    std::mutex lock;
    std::set<std::string> stems;
  };
  explicit ReportFolder(std::filesystem::path d) : dir(std::move(d)) {}

  std::filesystem::path dir;
  std::shared_ptr<Claims> claims = std::make_shared<Claims>();
};

}  // namespace velkaro::cli
