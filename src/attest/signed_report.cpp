#include "attest/signed_report.h"

#include <fmt/format.h>

#include "attest/facts.h"
#include "attest/qr_svg.h"
#include "inspect/html/escape.h"
#include "inspect/html/report_html.h"
#include "inspect/record/report_time.h"
#include "inspect/report/json_writer.h"
#include "inspect/report/report_json.h"
#include "inspect/report/report_text.h"
#include "locales/messages.h"

#ifndef VELKARO_VERSION
#define VELKARO_VERSION "0"
#endif

namespace velkaro::attest {
namespace {

// Printed at this width a module is about 0.6 mm for the longest real attestations, well above
// what a phone's camera resolves from an A4 page at reading distance.
constexpr int kQRSizeMM = 62;

Result<Attestation> attest(const inspect::Report& r, bool masked, const Station& station,
                           std::string_view canonicalJSON) {
  return attestationOf(r, station,
                       {.reportDigest = sha256(canonicalJSON),
                        .masked = masked,
                        .salt = masked ? randomBytes(16) : std::string(),
                        .version = VELKARO_VERSION});
}

// "Signed by <station> · <fingerprint> · <time>" in the report's language.
std::string signedByLine(const inspect::Report& r, const Station& station) {
  const auto m = locales::In(r.Lang);
  return m.SignatureSignedBy(station.name.empty() ? m.SignatureUnnamed() : station.name,
                             groupedFingerprint(station.fingerprint), inspect::localClock(r.Time));
}

// The code inside <pre>: line breaks kept (escapeText shows them as "\\n"), the three characters
// that could end the element or start an entity replaced; verify.cpp reads exactly these back.
std::string markupSafe(std::string_view code) {
  std::string out;
  for (char c : code) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

std::string withPage(Attestation a, std::string_view page, const Station& station) {
  a.add(key::kPage, base64(sha256(page)));
  return signedCode(a, station.key);
}

std::string signedJSON(const std::string& canonical, const Attestation& a, const Station& station) {
  const std::string text = attestationText(a);
  // The member goes in before the document's closing (its last line break and brace), laid out
  // as the writer lays out the others; the canonical bytes are the document up to the member
  // with that closing put back.
  const std::size_t closing = canonicalClosing(canonical);
  std::string out = canonical.substr(0, closing);
  out += kJSONMember;
  inspect::appendJsonString(out, text);
  out += ",\n    \"Algorithm\": \"Ed25519\",\n    \"KeyFingerprint\": ";
  inspect::appendJsonString(out, groupedFingerprint(station.fingerprint));
  out += ",\n    \"Signature\": ";
  inspect::appendJsonString(out, base64(station.key.sign(text)));
  out += "\n  }";
  out += canonical.substr(closing);
  return out;
}

std::string signedText(const inspect::Report& r, bool masked, const Attestation& a,
                       const Station& station) {
  std::string page = inspect::Text(r, masked);
  page += "\n" + signedByLine(r, station) + "\n";
  const std::string code = withPage(a, page, station);
  return page + std::string(kTextBegin) + code + std::string(kTextEnd);
}

std::string signedHTML(const inspect::Report& r, bool masked, const Attestation& a,
                       const Station& station) {
  const auto m = locales::In(r.Lang);
  const std::string seal = fmt::format(
      // Side by side on paper and wide screens; on a phone's screen the words go below the code.
      R"(<section class="card seal" style="display:flex;flex-wrap:wrap;gap:16px;align-items:center;break-inside:avoid">{}<div style="flex:1 1 240px"><p><strong>{}</strong></p><p class="note">{}</p></div></section>)",
      qrSvg(signedCode(a, station.key), kQRSizeMM),
      inspect::html::escapeText(signedByLine(r, station)),
      inspect::html::escapeText(m.SignatureHowToCheck()));
  std::string page = inspect::HTML(r, masked, seal);
  if (!page.ends_with(kHTMLEnd)) return page;  // never: the page always ends so
  const std::string code = withPage(a, page, station);
  page.resize(page.size() - kHTMLEnd.size());
  page += kHTMLElement;
  page += markupSafe(code);
  page += kHTMLElementEnd;
  page += kHTMLEnd;
  return page;
}

Result<std::string> canonicalOf(const inspect::Report& r, std::string_view given) {
  if (!given.empty()) return std::string(given);
  return inspect::JSON(r);
}

}  // namespace

std::size_t canonicalClosing(std::string_view json) {
  std::size_t at = json.size() - 1;
  while (at > 0 && (json[at - 1] == ' ' || json[at - 1] == '\n' || json[at - 1] == '\r' ||
                    json[at - 1] == '\t'))
    --at;
  return at;
}

Result<std::string> signedReport(const inspect::Report& r, Form form, bool masked,
                                 const Station& station, std::string_view canonicalJSON) {
  VK_ASSIGN_OR_RETURN(std::string canonical, canonicalOf(r, canonicalJSON));
  if (canonical.empty() || canonical.back() != '}')
    return fail("sign: report JSON is not an object");
  switch (form) {
    case Form::JSON: {
      VK_ASSIGN_OR_RETURN(Attestation a, attest(r, false, station, canonical));
      return signedJSON(canonical, a, station);
    }
    case Form::HTML: {
      VK_ASSIGN_OR_RETURN(Attestation a, attest(r, masked, station, canonical));
      return signedHTML(r, masked, a, station);
    }
    case Form::Text:
      break;
  }
  VK_ASSIGN_OR_RETURN(Attestation a, attest(r, masked, station, canonical));
  return signedText(r, masked, a, station);
}

Result<PrintSeal> printSeal(const inspect::Report& r, bool masked, const Station& station,
                            std::string_view canonicalJSON) {
  VK_ASSIGN_OR_RETURN(std::string code, reportCode(r, masked, station, canonicalJSON));
  const auto m = locales::In(r.Lang);
  PrintSeal seal;
  seal.qrSvg = qrSvg(code, kQRSizeMM);
  if (seal.qrSvg.empty()) return seal;
  // 234 px is 62 mm at the engine's 96 px to the inch.
  seal.markup = fmt::format(
      R"(<table width="100%" cellspacing="0" cellpadding="8"><tr><td width="250"><img src="{}" width="234" height="234"></td><td><p><b>{}</b></p><p>{}</p></td></tr></table>)",
      kSealImage, inspect::html::escapeText(signedByLine(r, station)),
      inspect::html::escapeText(m.SignatureHowToCheck()));
  return seal;
}

Result<std::string> reportCode(const inspect::Report& r, bool masked, const Station& station,
                               std::string_view canonicalJSON) {
  VK_ASSIGN_OR_RETURN(std::string canonical, canonicalOf(r, canonicalJSON));
  VK_ASSIGN_OR_RETURN(Attestation a, attest(r, masked, station, canonical));
  return signedCode(a, station.key);
}

}  // namespace velkaro::attest
