#include "cli/verify_mode.h"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <system_error>

#include "attest/facts.h"
#include "attest/station_folder.h"
#include "attest/verify.h"
#include "base/file_name.h"
#include "cli/station_mode.h"
#include "cli/verify_history.h"
#include "inspect/record/status.h"
#include "locales/messages.h"

namespace velkaro::cli {
namespace {

void write(std::FILE* f, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fflush(f);
}

// "<status> <text>" as the attestation holds it, with the status in words.
std::string statedText(std::string_view value, std::string_view lang) {
  const std::size_t space = value.find(' ');
  const std::string_view word = value.substr(0, space);
  const std::string_view rest = space == std::string_view::npos ? "" : value.substr(space + 1);
  for (inspect::Status s : {inspect::Status::Unknown, inspect::Status::Pass, inspect::Status::Info,
                            inspect::Status::Warn, inspect::Status::Fail})
    if (inspect::String(s) == word) {
      const std::string label = inspect::Label(s, lang);
      return rest.empty() ? label : fmt::format("{} ({})", rest, label);
    }
  return std::string(value);
}

std::string factLines(const attest::Attestation& a, std::string_view lang) {
  const auto m = locales::In(lang);
  namespace k = attest::key;
  std::string out = m.VerifyFactsTitle() + "\n";
  auto line = [&](const std::string& label, const std::string& value) {
    if (!value.empty()) out += "  " + m.LabelValue(label, value) + "\n";
  };
  line(m.FactModel(), a.get(k::kModel));
  line(m.FactCapacity(), a.get(k::kCapacity));
  line(m.FactColour(), a.get(k::kColour));
  line(m.FactSerial(), a.get(k::kSerial));
  line(m.FactIMEI(), a.get(k::kIMEI));
  line(m.FactIOS(), a.get(k::kIOS));
  line(m.FactVerdict(), statedText(a.get(k::kVerdict), lang));
  line(m.FactBatteryHealth(), statedText(a.get(k::kBatteryHealth), lang));
  line(m.FactBatteryCycles(), statedText(a.get(k::kBatteryCycles), lang));
  for (const std::string& part : a.all(k::kPart)) line(m.FactPart(), statedText(part, lang));
  line(m.FactActivationLock(), statedText(a.get(k::kActivationLock), lang));
  line(m.FactManagement(), statedText(a.get(k::kManagement), lang));
  line(m.FactProgram(), a.get(k::kProgram));
  if (!a.get(k::kSalt).empty()) out += "  " + m.FactMaskedNote() + "\n";
  return out;
}

// Whether `given`, read from the phone, is the identifier the attestation holds in full or as a
// salted digest.
bool sameIdentifier(const attest::Attestation& a, std::string_view valueKey,
                    std::string_view digestKey, std::string_view given) {
  if (!a.get(digestKey).empty()) return attest::identifierMatches(a, digestKey, given);
  const std::string held = attest::normalIdentifier(a.get(valueKey));
  return !held.empty() && held == attest::normalIdentifier(given);
}

Result<attest::Verification> verifyFile(const std::string& name) {
  const std::filesystem::path path = pathFromUtf8(name);
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return fail(Error(ec.message()));
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(Error("cannot open"));
  return attest::verifyDocument(size, [&in](std::uint64_t offset, std::size_t n) {
    std::string out(n, '\0');
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(out.data(), static_cast<std::streamsize>(n));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out;
  });
}

}  // namespace

int verifyReport(std::string_view lang, const VerifyRequest& request, const Io& io) {
  const auto m = locales::In(lang);
  attest::Verification v;
  if (!request.file.empty()) {
    auto read = verifyFile(request.file);
    if (!read) {
      write(io.err, m.CliVerifyUnreadable(request.file, read.error().text()) + "\n");
      return 2;
    }
    v = std::move(*read);
  } else {
    v = attest::verifyCode(request.code);
  }
  if (v.finding != attest::Finding::Authentic) {
    // Nothing of what the document says is shown: none of it can be relied on.
    write(io.out,
          (v.finding == attest::Finding::Changed ? m.VerifyChanged() : m.VerifyUnsigned()) + "\n");
    return 1;
  }
  const attest::Attestation& a = v.attestation;
  const std::string station = a.get(attest::key::kStation);
  std::string out = m.VerifyAuthentic() + "\n";
  out += m.VerifySignedBy(station.empty() ? m.SignatureUnnamed() : station) + "\n";
  out += m.VerifyFingerprint(attest::groupedFingerprint(v.fingerprint)) + "\n";
  out += m.VerifyTime(a.get(attest::key::kTime)) + "\n";
  out += factLines(a, lang);
  bool samePhone = true;
  if (!request.serial.empty()) {
    const bool same =
        sameIdentifier(a, attest::key::kSerial, attest::key::kSerialDigest, request.serial);
    out += (same ? m.VerifySerialMatches() : m.VerifySerialDiffers()) + "\n";
    samePhone = samePhone && same;
  }
  if (!request.imei.empty()) {
    const bool same = sameIdentifier(a, attest::key::kIMEI, attest::key::kIMEIDigest, request.imei);
    out += (same ? m.VerifyIMEIMatches() : m.VerifyIMEIDiffers()) + "\n";
    samePhone = samePhone && same;
  }
  if (auto stored = storedInspection(lang, a, io)) out += *stored + "\n";
  auto folder = attest::stationFolder(io.env);
  const bool trusted = folder && attest::trusted(*folder, v.fingerprint);
  out += (trusted ? m.VerifyTrusted() : m.VerifyUnknownKey()) + "\n";
  write(io.out, out);
  if (!samePhone) return 1;
  return trusted ? 0 : 3;
}

}  // namespace velkaro::cli
