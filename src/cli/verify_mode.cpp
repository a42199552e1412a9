#include "cli/verify_mode.h"

#include <fmt/format.h>

#include "attest/fact_lines.h"
#include "attest/facts.h"
#include "attest/station_folder.h"
#include "attest/verify.h"
#include "attest/verify_file.h"
#include "base/file_name.h"
#include "cli/station_mode.h"
#include "cli/verify_history.h"
#include "locales/messages.h"

namespace velkaro::cli {
namespace {

void write(std::FILE* f, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fflush(f);
}

std::string factText(const attest::Attestation& a, std::string_view lang) {
  const auto m = locales::In(lang);
  std::string out = m.VerifyFactsTitle() + "\n";
  for (const std::string& line : attest::factLines(a, lang)) out += "  " + line + "\n";
  if (!a.get(attest::key::kSalt).empty()) out += "  " + m.FactMaskedNote() + "\n";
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

}  // namespace

int verifyReport(std::string_view lang, const VerifyRequest& request, const Io& io) {
  const auto m = locales::In(lang);
  attest::Verification v;
  if (!request.file.empty()) {
    auto read = attest::verifyFile(pathFromUtf8(request.file));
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
  out += factText(a, lang);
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
