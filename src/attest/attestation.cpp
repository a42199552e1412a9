#include "attest/attestation.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace velkaro::attest {
namespace {

// Bounds that keep any attestation inside one QR code and any forged one cheap to refuse.
constexpr std::size_t kMaxValue = 96;
constexpr std::size_t kMaxLines = 64;
constexpr std::size_t kMaxText = 8 * 1024;

constexpr std::array kKnown = {key::kReport,     key::kPage,           key::kTime,
                               key::kProgram,    key::kStation,        key::kKey,
                               key::kModel,      key::kCapacity,       key::kColour,
                               key::kSerial,     key::kSerialDigest,   key::kIMEI,
                               key::kIMEIDigest, key::kSalt,           key::kIOS,
                               key::kVerdict,    key::kBatteryHealth,  key::kBatteryCycles,
                               key::kPart,       key::kActivationLock, key::kManagement};

bool known(std::string_view k) { return std::ranges::find(kKnown, k) != kKnown.end(); }

// The length of the valid UTF-8 sequence at the start of `s`, 0 when it is not one.
std::size_t utf8Length(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  std::size_t n = 0;
  std::uint32_t cp = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    n = 2, cp = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF)
    n = 3, cp = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4)
    n = 4, cp = lead & 0x07;
  else
    return 0;
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Control characters out (a value stays on its line), bad UTF-8 as U+FFFD (every form carries
// the same bytes), cut at a character boundary.
std::string oneLine(std::string_view value) {
  std::string out;
  while (!value.empty()) {
    const std::size_t n = utf8Length(value);
    const auto u = static_cast<unsigned char>(value[0]);
    if (n == 0)
      out += "\xEF\xBF\xBD";
    else if (n == 1)
      out += (u < 0x20 || u == 0x7f) ? ' ' : value[0];
    else
      out += value.substr(0, n);
    value.remove_prefix(n == 0 ? 1 : n);
  }
  if (out.size() > kMaxValue) {
    std::size_t cut = kMaxValue;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

// The lines of `text` after its header, with "\r\n" taken as "\n" and the last line feed
// optional; nothing when the header is missing or a line is not "known-key=value".
std::optional<std::vector<std::pair<std::string, std::string>>> linesOf(std::string_view text) {
  if (text.size() > kMaxText) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> lines;
  bool header = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!header) {
      if (line != kHeader) return std::nullopt;
      header = true;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || lines.size() >= kMaxLines) return std::nullopt;
    std::string_view k = line.substr(0, eq);
    std::string_view v = line.substr(eq + 1);
    if (oneLine(v) != v) return std::nullopt;
    lines.emplace_back(std::string(k), std::string(v));
  }
  if (!header) return std::nullopt;
  return lines;
}

}  // namespace

void Attestation::add(std::string_view k, std::string_view value) {
  lines.emplace_back(std::string(k), oneLine(value));
}

std::string Attestation::get(std::string_view k) const {
  for (const auto& [name, value] : lines)
    if (name == k) return value;
  return {};
}

std::vector<std::string> Attestation::all(std::string_view k) const {
  std::vector<std::string> out;
  for (const auto& [name, value] : lines)
    if (name == k) out.push_back(value);
  return out;
}

std::string attestationText(const Attestation& a) {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [k, v] : a.lines) out += k + "=" + v + "\n";
  return out;
}

std::string signedCode(const Attestation& a, const SigningKey& key) {
  const std::string text = attestationText(a);
  return text + std::string(key::kSignature) + "=" + base64(key.sign(text)) + "\n";
}

std::optional<Attestation> readAttestation(std::string_view text) {
  auto lines = linesOf(text);
  if (!lines) return std::nullopt;
  for (const auto& [k, v] : *lines)
    if (!known(k)) return std::nullopt;
  return Attestation{std::move(*lines)};
}

std::optional<Code> readCode(std::string_view text) {
  auto lines = linesOf(text);
  if (!lines || lines->empty() || lines->back().first != key::kSignature) return std::nullopt;
  auto signature = unbase64(lines->back().second);
  if (!signature) return std::nullopt;
  lines->pop_back();
  for (const auto& [k, v] : *lines)
    if (!known(k)) return std::nullopt;
  return Code{.attestation = Attestation{std::move(*lines)}, .signature = std::move(*signature)};
}

bool signatureHolds(const Code& code) {
  const auto publicKey = unbase64(code.attestation.get(key::kKey));
  return publicKey &&
         verifySignature(*publicKey, attestationText(code.attestation), code.signature);
}

}  // namespace velkaro::attest
