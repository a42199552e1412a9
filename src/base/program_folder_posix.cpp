/*
 * Follows Linux's /proc/self/exe link to the executable and drops the file name.
 */
#include <system_error>

#include "base/program_folder.h"

namespace velkaro {

std::filesystem::path programFolder() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : self.parent_path();
}

}  // namespace velkaro
