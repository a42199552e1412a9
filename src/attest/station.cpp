#include "attest/station.h"

#include <fmt/format.h>

#include <cstdio>
#include <system_error>

#include "base/file_name.h"
#include "base/write_file.h"

namespace velkaro::attest {
namespace {

constexpr std::size_t kMaxSmallFile = 64 * 1024;
constexpr std::size_t kMaxName = 200;

std::filesystem::path keyFile(const std::filesystem::path& folder) {
  return folder / "station-key.pem";
}
std::filesystem::path nameFile(const std::filesystem::path& folder) {
  return folder / "station-name.txt";
}
std::filesystem::path trustedFolder(const std::filesystem::path& folder) {
  return folder / "trusted-keys";
}

// A key or name file: small, so anything larger is not one of ours.
std::optional<std::string> readSmall(const std::filesystem::path& path) {
  std::FILE* f = openFile(path, "rb");
  if (!f) return std::nullopt;
  std::string out(kMaxSmallFile + 1, '\0');
  const std::size_t n = std::fread(out.data(), 1, out.size(), f);
  std::fclose(f);
  if (n > kMaxSmallFile) return std::nullopt;
  out.resize(n);
  return out;
}

Result<void> makeFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return fail(Error(fmt::format("station folder {}: {}", utf8Name(folder), ec.message())));
  return {};
}

// The name as one line of plain text, as it goes into every signed report.
std::string cleanName(std::string_view name) {
  std::string out;
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(0, 1);
  if (out.size() > kMaxName) out.resize(kMaxName);
  return out;
}

Station stationOf(SigningKey key, const std::filesystem::path& folder) {
  Station s{.key = std::move(key), .name = {}, .publicKey = {}, .fingerprint = {}};
  s.publicKey = s.key.publicKey();
  s.fingerprint = fingerprint(s.publicKey);
  s.name = cleanName(readSmall(nameFile(folder)).value_or(""));
  return s;
}

}  // namespace

Result<Station> openStation(const std::filesystem::path& folder) {
  if (auto pem = readSmall(keyFile(folder))) {
    auto key = SigningKey::fromPem(*pem);
    if (!key)
      return failWrap(fmt::format("station key {}", utf8Name(keyFile(folder))), key.error());
    return stationOf(std::move(*key), folder);
  }
  std::error_code ec;
  if (std::filesystem::exists(keyFile(folder), ec))
    return fail(Error(fmt::format("station key {}: unreadable", utf8Name(keyFile(folder)))));
  VK_TRY(makeFolder(folder));
  VK_ASSIGN_OR_RETURN(SigningKey key, SigningKey::generate());
  VK_TRY(writePrivateFile(keyFile(folder), key.privatePem()));
  return stationOf(std::move(key), folder);
}

Result<Station> importStationKey(const std::filesystem::path& folder, std::string_view pem) {
  VK_ASSIGN_OR_RETURN(SigningKey key, SigningKey::fromPem(pem));
  VK_TRY(makeFolder(folder));
  VK_TRY(writePrivateFile(keyFile(folder), key.privatePem()));
  return stationOf(std::move(key), folder);
}

Result<void> setStationName(const std::filesystem::path& folder, std::string_view name) {
  VK_TRY(makeFolder(folder));
  return writeFile(nameFile(folder), cleanName(name) + "\n");
}

Result<std::string> trustKey(const std::filesystem::path& folder, std::string_view pem) {
  VK_ASSIGN_OR_RETURN(std::string publicKey, publicKeyFromPem(pem));
  const std::string fp = fingerprint(publicKey);
  VK_TRY(makeFolder(trustedFolder(folder)));
  VK_TRY(writeFile(trustedFolder(folder) / (fp + ".pem"), publicPem(publicKey)));
  return fp;
}

bool trusted(const std::filesystem::path& folder, std::string_view fp) {
  if (fp.size() != 64) return false;
  if (auto pem = readSmall(keyFile(folder)))
    if (auto key = SigningKey::fromPem(*pem); key && fingerprint(key->publicKey()) == fp)
      return true;
  // The file's name is only where to look; its content decides.
  const auto pem = readSmall(trustedFolder(folder) / (std::string(fp) + ".pem"));
  if (!pem) return false;
  auto publicKey = publicKeyFromPem(*pem);
  return publicKey && fingerprint(*publicKey) == fp;
}

}  // namespace velkaro::attest
