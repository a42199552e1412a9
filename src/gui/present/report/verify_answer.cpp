#include "gui/present/report/verify_answer.h"

#include "attest/fact_lines.h"
#include "attest/facts.h"
#include "locales/messages.h"

namespace velkaro::gui::present {

VerifyAnswer verifyAnswer(const attest::Verification& v, bool trusted, std::string_view source,
                          std::string_view lang) {
  const auto m = locales::In(lang);
  VerifyAnswer out;
  if (v.finding != attest::Finding::Authentic) {
    out.headline = v.finding == attest::Finding::Changed ? m.VerifyChanged() : m.VerifyUnsigned();
    out.paint = statusPaint(inspect::Status::Fail);
    out.signer = {std::string(source)};
    return out;
  }
  const attest::Attestation& a = v.attestation;
  out.headline = m.VerifyAuthentic();
  // Authentic by a key nobody here vouches for is only half the answer: the colour says so.
  out.paint = statusPaint(trusted ? inspect::Status::Pass : inspect::Status::Warn);
  const std::string station = a.get(attest::key::kStation);
  out.signer = {std::string(source),
                m.VerifySignedBy(station.empty() ? m.SignatureUnnamed() : station),
                m.VerifyFingerprint(attest::groupedFingerprint(v.fingerprint)),
                m.VerifyTime(a.get(attest::key::kTime))};
  out.facts = attest::factLines(a, lang);
  if (!a.get(attest::key::kSalt).empty()) out.note = m.VerifyMaskedInWindow();
  out.trust = trusted ? m.VerifyTrusted() : m.VerifyUnknownKey();
  out.trustPaint = statusPaint(trusted ? inspect::Status::Pass : inspect::Status::Warn);
  return out;
}

VerifyAnswer unreadableAnswer(std::string_view name, std::string_view error,
                              std::string_view lang) {
  const auto m = locales::In(lang);
  return {.headline = m.CliVerifyUnreadable(std::string(name), std::string(error)),
          .paint = statusPaint(inspect::Status::Fail)};
}

std::vector<std::string> stationLines(std::string_view name, std::string_view fingerprint,
                                      std::string_view lang) {
  if (fingerprint.empty()) return {};
  const auto m = locales::In(lang);
  return {m.StationSignsAs(name.empty() ? m.SignatureUnnamed() : std::string(name)),
          m.VerifyFingerprint(attest::groupedFingerprint(fingerprint))};
}

}  // namespace velkaro::gui::present
