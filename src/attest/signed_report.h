// The report forms signed by a station: the JSON with its Signature member, the text report
// ending with its signature lines, the HTML page with its QR code and signed attestation.
#pragma once

#include <string>
#include <string_view>

#include "attest/station.h"
#include "base/error.h"
#include "inspect/analysis/report.h"

namespace velkaro::attest {

enum class Form { Text, JSON, HTML };

// The markers that a verifier finds the signature by.
inline constexpr std::string_view kJSONMember = ",\n  \"Signature\": {\n    \"Attestation\": ";
inline constexpr std::string_view kHTMLElement = "<pre id=\"velkaro-attestation\" hidden>";
inline constexpr std::string_view kHTMLElementEnd = "</pre>\n";
inline constexpr std::string_view kHTMLEnd = "</body>\n</html>\n";
inline constexpr std::string_view kTextBegin = "-----BEGIN VELKARO ATTESTATION-----\n";
inline constexpr std::string_view kTextEnd = "-----END VELKARO ATTESTATION-----\n";

// Where the closing of a JSON object begins: the white space before its final brace.
std::size_t canonicalClosing(std::string_view json);

// `masked` applies to text and HTML; the JSON always holds every value. `canonicalJSON` is the
// report's JSON as it was first printed, for a report read back from the history, which does not
// print again byte for byte: the attestation covers those bytes, and the JSON form is they.
Result<std::string> signedReport(const inspect::Report& r, Form form, bool masked,
                                 const Station& station, std::string_view canonicalJSON = {});

// The signature for a printed page that cannot carry the signed block (the window's PDF): the
// QR code as SVG, for the printer to supply as the image kSealImage, and the markup that shows it
// with the "Signed by" line, in the print engine's subset.
inline constexpr std::string_view kSealImage = "velkaro-seal";
struct PrintSeal {
  std::string markup;
  std::string qrSvg;
};
Result<PrintSeal> printSeal(const inspect::Report& r, bool masked, const Station& station,
                            std::string_view canonicalJSON = {});

// The compact signed attestation of the report, as the QR code holds it.
Result<std::string> reportCode(const inspect::Report& r, bool masked, const Station& station,
                               std::string_view canonicalJSON = {});

}  // namespace velkaro::attest
