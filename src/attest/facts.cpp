#include "attest/facts.h"

#include <fmt/format.h>

#include <cctype>

#include "attest/masked_form.h"
#include "inspect/record/report_time.h"
#include "locales/messages.h"

namespace velkaro::attest {
namespace {

// Enough for every part check of a real phone, and a bound for a phone that reports hundreds.
constexpr std::size_t kMaxParts = 24;

const inspect::Check* checkTitled(const inspect::Report& r, std::string_view title) {
  for (const inspect::Check& c : r.Checks)
    if (c.Title == title) return &c;
  return nullptr;
}

// "<status> <value>": the status as its JSON name, the value as the report shows it.
std::string stated(const inspect::Check* c, const inspect::Mask& mask) {
  if (!c) return {};
  return fmt::format("{} {}", inspect::String(c->Status), mask(c->Value));
}

}  // namespace

std::string normalIdentifier(std::string_view id) {
  std::string out;
  for (char c : id)
    if (c != ' ' && c != '-') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

Attestation attestationOf(const inspect::Report& r, const Station& station, const Signing& s) {
  const auto m = locales::In(r.Lang);
  const inspect::Mask mask = identifierMask(s.masked);
  Attestation a;
  a.add(key::kReport, base64(s.reportDigest));
  a.add(key::kTime, inspect::rfc3339Local(r.Time));
  a.add(key::kProgram, s.version);
  a.add(key::kStation, station.name);
  a.add(key::kKey, base64(station.publicKey));
  a.add(key::kModel,
        mask(r.Summary.Marketing.empty() ? r.Summary.ProductType : r.Summary.Marketing));
  a.add(key::kCapacity, r.Summary.Capacity);
  a.add(key::kColour, r.Summary.ColorName.empty() ? r.Summary.Color : r.Summary.ColorName);
  a.add(key::kSerial, shownIdentifier(inspect::IdKind::Serial, r.Summary.Serial, s.masked));
  a.add(key::kIMEI, shownIdentifier(inspect::IdKind::Imei, r.Summary.IMEI, s.masked));
  if (s.masked) {
    a.add(key::kSalt, base64(s.salt));
    if (!r.Summary.Serial.empty())
      a.add(key::kSerialDigest,
            base64(identifierDigest(s.salt, normalIdentifier(r.Summary.Serial))));
    if (!r.Summary.IMEI.empty())
      a.add(key::kIMEIDigest, base64(identifierDigest(s.salt, normalIdentifier(r.Summary.IMEI))));
  }
  a.add(key::kIOS, r.Summary.IOS);
  a.add(key::kVerdict, inspect::String(r.Verdict().Status));
  a.add(key::kBatteryHealth, stated(checkTitled(r, m.CheckBatteryHealth()), mask));
  a.add(key::kBatteryCycles, stated(checkTitled(r, m.CheckCycles()), mask));
  std::size_t parts = 0;
  for (const inspect::Check& c : r.Checks)
    if (c.Category == m.CategoryParts() && parts++ < kMaxParts)
      a.add(key::kPart, fmt::format("{} {}", inspect::String(c.Status), mask(c.Name())));
  a.add(key::kActivationLock, stated(checkTitled(r, m.CheckFindMy()), mask));
  a.add(key::kManagement, stated(checkTitled(r, m.CheckMDM()), mask));
  return a;
}

bool identifierMatches(const Attestation& a, std::string_view digestKey, std::string_view id) {
  const auto salt = unbase64(a.get(key::kSalt));
  const auto digest = unbase64(a.get(digestKey));
  if (!salt || !digest || digest->size() != 32 || normalIdentifier(id).empty()) return false;
  return identifierDigest(*salt, normalIdentifier(id)) == *digest;
}

}  // namespace velkaro::attest
