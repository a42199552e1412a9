// The verify dialog's answer: whether the report is authentic, who signed it and when, what it
// attests, and whether this computer trusts the key, in the window's language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "attest/verify.h"
#include "gui/present/paint.h"

namespace velkaro::gui::present {

struct VerifyAnswer {
  std::string headline{};
  Paint paint{};                      // the headline's colour
  std::vector<std::string> signer{};  // station, fingerprint, time; empty unless authentic
  std::vector<std::string> facts{};   // "Label: value"; empty unless authentic
  std::string note{};                 // about masked identifiers, when they are
  std::string trust{};                // trusted or unknown key; empty unless authentic
  Paint trustPaint{};

  bool operator==(const VerifyAnswer&) const = default;
};

// `source` names what was checked ("Checked: report.html"). Nothing of a report that is not
// authentic is shown: none of it can be relied on.
VerifyAnswer verifyAnswer(const attest::Verification& v, bool trusted, std::string_view source,
                          std::string_view lang);
// A file that could not be read at all.
VerifyAnswer unreadableAnswer(std::string_view name, std::string_view error, std::string_view lang);

}  // namespace velkaro::gui::present

namespace velkaro::gui::present {

// What the settings show of this station: "Signs as <name>" and "Key fingerprint: <grouped>";
// none without a key.
std::vector<std::string> stationLines(std::string_view name, std::string_view fingerprint,
                                      std::string_view lang);

}  // namespace velkaro::gui::present
