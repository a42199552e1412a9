#include "cli/station_mode.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "attest/station_folder.h"
#include "base/file_name.h"
#include "locales/messages.h"

namespace velkaro::cli {
namespace {

void write(std::FILE* f, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fflush(f);
}

}  // namespace

std::optional<attest::Station> signingStation(std::string_view lang, const Io& io) {
  auto folder = attest::stationFolder(io.env);
  auto station =
      folder ? attest::openStation(*folder) : Result<attest::Station>(fail(folder.error()));
  if (station) return std::move(*station);
  write(io.err, locales::In(lang).CliSignFailed(station.error().text()) + "\n");
  return std::nullopt;
}

Result<std::string> readSmallFile(const std::filesystem::path& file, std::size_t limit) {
  std::FILE* f = openFile(file, "rb");
  if (!f) return fail(Error(fmt::format("open {}: {}", utf8Name(file), std::strerror(errno))));
  std::string out(limit + 1, '\0');
  const std::size_t n = std::fread(out.data(), 1, out.size(), f);
  std::fclose(f);
  if (n > limit) return fail(Error(fmt::format("{}: larger than {} bytes", utf8Name(file), limit)));
  out.resize(n);
  return out;
}

Result<void> showStationKey(const Io& io) {
  VK_ASSIGN_OR_RETURN(std::filesystem::path folder, attest::stationFolder(io.env));
  VK_ASSIGN_OR_RETURN(attest::Station s, attest::openStation(folder));
  // Fixed labels: what a shop copies onto its website reads the same in every language.
  write(io.out, fmt::format("{}Fingerprint: {}\nStation: {}\n", attest::publicPem(s.publicKey),
                            attest::groupedFingerprint(s.fingerprint), s.name));
  return {};
}

Result<void> importStationKey(std::string_view lang, const std::filesystem::path& file,
                              const Io& io) {
  VK_ASSIGN_OR_RETURN(std::string pem, readSmallFile(file, 64 * 1024));
  VK_ASSIGN_OR_RETURN(std::filesystem::path folder, attest::stationFolder(io.env));
  VK_ASSIGN_OR_RETURN(attest::Station s, attest::importStationKey(folder, pem));
  write(io.out,
        locales::In(lang).StationKeyImported(attest::groupedFingerprint(s.fingerprint)) + "\n");
  return {};
}

Result<void> nameStation(std::string_view lang, std::string_view name, const Io& io) {
  VK_ASSIGN_OR_RETURN(std::filesystem::path folder, attest::stationFolder(io.env));
  VK_TRY(attest::setStationName(folder, name));
  VK_ASSIGN_OR_RETURN(attest::Station s, attest::openStation(folder));
  write(io.out, locales::In(lang).StationNameSet(s.name) + "\n");
  return {};
}

Result<void> trustStationKey(std::string_view lang, const std::filesystem::path& file,
                             const Io& io) {
  VK_ASSIGN_OR_RETURN(std::string pem, readSmallFile(file, 64 * 1024));
  VK_ASSIGN_OR_RETURN(std::filesystem::path folder, attest::stationFolder(io.env));
  VK_ASSIGN_OR_RETURN(std::string fp, attest::trustKey(folder, pem));
  write(io.out, locales::In(lang).StationKeyTrusted(attest::groupedFingerprint(fp)) + "\n");
  return {};
}

}  // namespace velkaro::cli
