#include "attest/verify.h"

#include <nlohmann/json.hpp>

#include "attest/crypto.h"
#include "attest/signed_report.h"

namespace velkaro::attest {
namespace {

// The signature of every form sits at its end, within this many bytes of it.
constexpr std::size_t kTail = 64 * 1024;
constexpr std::size_t kChunk = 1 << 20;

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// SHA-256 of the first `n` bytes of the document followed by `suffix`, read in chunks.
std::string digestOf(const ReadAt& read, std::uint64_t n, std::string_view suffix) {
  Hasher h;
  for (std::uint64_t done = 0; done < n;) {
    const std::string part =
        read(done, static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, n - done)));
    if (part.empty()) break;
    h.add(part);
    done += part.size();
  }
  h.add(suffix);
  return h.finish();
}

Verification authentic(const Code& code) {
  const auto publicKey = unbase64(code.attestation.get(key::kKey));
  return {.finding = Finding::Authentic,
          .attestation = code.attestation,
          .fingerprint = publicKey ? fingerprint(*publicKey) : std::string()};
}

const Verification kChanged{.finding = Finding::Changed};

// The digest line `k` of a code whose signature holds, checked against `digest`.
Verification checked(const std::optional<Code>& code, std::string_view k, std::string_view digest) {
  if (!code || !signatureHolds(*code)) return kChanged;
  if (code->attestation.get(k) != base64(digest)) return kChanged;
  return authentic(*code);
}

std::optional<std::string> unescapeHTML(std::string_view s) {
  std::string out;
  while (!s.empty()) {
    if (s[0] != '&') {
      out += s[0];
      s.remove_prefix(1);
      continue;
    }
    bool matched = false;
    for (auto [entity, c] : {std::pair{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}}) {
      if (s.starts_with(entity)) {
        out += c;
        s.remove_prefix(std::string_view(entity).size());
        matched = true;
        break;
      }
    }
    if (!matched) return std::nullopt;
  }
  return out;
}

Verification verifyJSON(std::uint64_t tailStart, std::string_view tail, const ReadAt& read) {
  const std::size_t at = tail.rfind(kJSONMember);
  if (at == std::string_view::npos) return {};
  // The member holds the rest of the document but its closing, which the canonical bytes end with.
  const std::size_t closing = canonicalClosing(tail);
  if (closing <= at) return kChanged;
  std::string_view member = tail.substr(at + 1, closing - at - 1);
  const auto parsed =
      nlohmann::json::parse(std::string("{") + std::string(member) + "}", nullptr, false);
  if (!parsed.is_object() || !parsed.contains("Signature")) return kChanged;
  const auto& s = parsed["Signature"];
  if (!s.is_object() || s.size() != 4 || !s.contains("Attestation") ||
      !s["Attestation"].is_string() || s.value("Algorithm", nlohmann::json()) != "Ed25519" ||
      !s.contains("Signature") || !s["Signature"].is_string())
    return kChanged;
  auto attestation = readAttestation(s["Attestation"].get<std::string>());
  auto signature = unbase64(s["Signature"].get<std::string>());
  if (!attestation || !signature) return kChanged;
  // The text read back must be the one that was signed, byte for byte.
  if (attestationText(*attestation) != s["Attestation"].get<std::string>()) return kChanged;
  const std::optional<Code> code = Code{*attestation, *signature};
  Verification v =
      checked(code, key::kReport, digestOf(read, tailStart + at, tail.substr(closing)));
  // The fingerprint beside the signature is what a reader compares with the shop's: it must be
  // the signing key's, though the signature does not cover it.
  if (v.finding == Finding::Authentic &&
      s.value("KeyFingerprint", nlohmann::json()) != groupedFingerprint(v.fingerprint))
    return kChanged;
  return v;
}

Verification verifyHTML(std::uint64_t tailStart, std::string_view tail, const ReadAt& read) {
  const std::size_t at = tail.rfind(kHTMLElement);
  if (at == std::string_view::npos) return {};
  std::string_view rest = tail.substr(at + kHTMLElement.size());
  const std::size_t end = rest.find(kHTMLElementEnd);
  if (end == std::string_view::npos || rest.substr(end + kHTMLElementEnd.size()) != kHTMLEnd)
    return kChanged;
  const auto text = unescapeHTML(rest.substr(0, end));
  if (!text) return kChanged;
  return checked(readCode(*text), key::kPage, digestOf(read, tailStart + at, kHTMLEnd));
}

Verification verifyText(std::uint64_t tailStart, std::string_view tail, const ReadAt& read) {
  std::size_t at = tail.rfind(kTextBegin);
  if (at == std::string_view::npos) return {};
  if (at > 0 && tail[at - 1] != '\n') return kChanged;
  std::string_view code = tail.substr(at + kTextBegin.size());
  if (!code.ends_with(kTextEnd)) return kChanged;
  code.remove_suffix(kTextEnd.size());
  // The code itself never holds the end line; one that does was put together by hand.
  if (code.find("-----") != std::string_view::npos) return kChanged;
  return checked(readCode(code), key::kPage, digestOf(read, tailStart + at, ""));
}

}  // namespace

Verification verifyDocument(std::uint64_t size, const ReadAt& read) {
  const std::uint64_t tailStart = size > kTail ? size - kTail : 0;
  std::string tail = read(tailStart, static_cast<std::size_t>(size - tailStart));
  // What an editor or a download may add after the end: never part of what was signed.
  std::size_t keep = tail.size();
  while (keep > 0 && isSpace(tail[keep - 1])) --keep;
  const std::string_view body(tail.data(), keep);
  if (body.ends_with("</html>")) {
    std::string withEnd(body);
    withEnd += '\n';
    return verifyHTML(tailStart, withEnd, read);
  }
  if (body.ends_with("-----END VELKARO ATTESTATION-----")) {
    std::string withEnd(body);
    withEnd += '\n';
    return verifyText(tailStart, withEnd, read);
  }
  if (body.ends_with('}')) return verifyJSON(tailStart, body, read);
  return {};
}

Verification verifyDocument(std::string_view bytes) {
  return verifyDocument(bytes.size(), [bytes](std::uint64_t offset, std::size_t n) {
    if (offset >= bytes.size()) return std::string();
    return std::string(bytes.substr(static_cast<std::size_t>(offset), n));
  });
}

Verification verifyCode(std::string_view text) {
  // A camera app may add a space or line feed at either end.
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  const std::optional<Code> code = readCode(text);
  if (!code) return {};
  if (!signatureHolds(*code)) return kChanged;
  return authentic(*code);
}

}  // namespace velkaro::attest
