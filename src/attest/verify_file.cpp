#include "attest/verify_file.h"

#include <fstream>
#include <system_error>

namespace velkaro::attest {

Result<Verification> verifyFile(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return fail(Error(ec.message()));
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(Error("cannot open"));
  return verifyDocument(size, [&in](std::uint64_t offset, std::size_t n) {
    std::string out(n, '\0');
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(out.data(), static_cast<std::streamsize>(n));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out;
  });
}

}  // namespace velkaro::attest
