// Signed reports as a buyer meets them: each form verifies as made, names its station's key and
// attests the phone's facts; one character changed anywhere in it, or in its QR text, and it no
// longer does; a masked report hides the identifiers and still confirms the right ones.
#include "attest/signed_report.h"

#include <gtest/gtest.h>

#include "attest/facts.h"
#include "attest/verify.h"
#include "inspect/record/report_time.h"
#include "phone_fixture.h"
#include "signing_fixture.h"

namespace velkaro::attest {
namespace {

using testing::fixtureReport;
using testing::signedOrEmpty;
using testing::TempFolder;

struct Signed : ::testing::Test {
  TempFolder folder;
  Station station = *openStation(folder.path());
  inspect::Report report = fixtureReport();
};

// The document with the character in the middle of the first `needle` changed.
std::string changedAt(std::string doc, std::string_view needle) {
  const std::size_t at = doc.find(needle);
  EXPECT_NE(at, std::string::npos) << needle;
  if (at == std::string::npos) return doc;
  char& c = doc[at + needle.size() / 2];
  c = c == 'X' ? 'Y' : 'X';
  return doc;
}

TEST_F(Signed, EveryFormVerifiesAndAttestsThePhone) {
  for (Form form : {Form::Text, Form::JSON, Form::HTML})
    for (bool masked : {false, true}) {
      SCOPED_TRACE(::testing::Message()
                   << "form " << static_cast<int>(form) << " masked " << masked);
      const std::string doc = signedOrEmpty(report, form, masked, station);
      const Verification v = verifyDocument(doc);
      ASSERT_EQ(v.finding, Finding::Authentic);
      EXPECT_EQ(v.fingerprint, station.fingerprint);
      const Attestation& a = v.attestation;
      EXPECT_EQ(a.get(key::kModel), report.Summary.Marketing);
      EXPECT_EQ(a.get(key::kVerdict), inspect::String(report.Verdict().Status));
      EXPECT_EQ(a.get(key::kTime), inspect::rfc3339Local(report.Time));
      EXPECT_FALSE(a.all(key::kPart).empty());
      EXPECT_FALSE(a.get(key::kBatteryHealth).empty());
      EXPECT_FALSE(a.get(key::kActivationLock).empty());
      // What is written after the document by a download or an editor is not part of it.
      EXPECT_EQ(verifyDocument(doc + "\n\r\n").finding, Finding::Authentic);
    }
}

TEST_F(Signed, OneChangedCharacterIsNeverAuthentic) {
  const inspect::Check* health = inspect::testing::findCheck(report, "Battery health");
  const inspect::Check* part = nullptr;
  for (const inspect::Check& c : report.Checks)
    // A part whose state every form shows as its value (comparisons show their readings).
    if (c.Category == "Parts" && !c.Value.empty() && c.Factory.Value.empty() &&
        c.Read.Value.empty())
      part = &c;
  ASSERT_TRUE(health && part);
  struct Case {
    std::string name;
    std::string needle;
  };
  const std::string clock = inspect::localClock(report.Time);
  const std::string stamp = inspect::rfc3339Local(report.Time);
  const std::vector<Case> cases = {
      {"verdict", report.Verdict().Text},
      {"battery health", health->Value},
      {"serial", report.Summary.Serial},
      {"part state", part->Value},
  };
  for (Form form : {Form::Text, Form::JSON, Form::HTML}) {
    const std::string doc = signedOrEmpty(report, form, false, station);
    std::vector<Case> all = cases;
    all.push_back({"time", form == Form::JSON ? stamp : clock});
    // And inside the signed attestation itself.
    all.push_back({"attested verdict", "verdict="});
    all.push_back({"attested serial", "serial=" + report.Summary.Serial});
    for (const Case& c : all) {
      SCOPED_TRACE(::testing::Message() << "form " << static_cast<int>(form) << ": " << c.name);
      const Verification v = verifyDocument(changedAt(doc, c.needle));
      EXPECT_EQ(v.finding, Finding::Changed);
      EXPECT_TRUE(v.attestation.lines.empty());
    }
  }
}

TEST_F(Signed, AChangeAnywhereInTheDocumentIsFound) {
  for (Form form : {Form::Text, Form::JSON, Form::HTML}) {
    const std::string doc = signedOrEmpty(report, form, true, station);
    // Trailing line ends excepted, every position is covered by the signature.
    const std::size_t body = doc.find_last_not_of("\n") + 1;
    for (std::size_t at = 0; at < body; at += 97) {
      std::string changed = doc;
      changed[at] = static_cast<char>(changed[at] ^ 0x01);
      ASSERT_NE(verifyDocument(changed).finding, Finding::Authentic)
          << "form " << static_cast<int>(form) << " at " << at;
    }
  }
}

TEST_F(Signed, TheQRTextVerifiesAndAnyChangedFactDoesNot) {
  auto code = reportCode(report, false, station);
  ASSERT_TRUE(code.has_value());
  const Verification v = verifyCode(*code);
  ASSERT_EQ(v.finding, Finding::Authentic);
  EXPECT_EQ(v.attestation.get(key::kSerial), report.Summary.Serial);
  // As a phone's camera may give it back: other line ends, no last line feed, spaces around.
  std::string camera;
  for (char c : *code) camera += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(verifyCode("  " + camera.substr(0, camera.size() - 2) + " ").finding,
            Finding::Authentic);

  for (std::string_view needle :
       {"verdict=", "battery-health=", "serial=", "part=", "time=", "station=", "signature="}) {
    SCOPED_TRACE(needle);
    std::string changed = *code;
    const std::size_t at = changed.find('\n', changed.find(needle)) - 2;
    changed[at] = changed[at] == 'X' ? 'Y' : 'X';
    EXPECT_NE(verifyCode(changed).finding, Finding::Authentic);
  }
  // A signature moved to another station's key does not hold for it.
  TempFolder other;
  const Station thief = *openStation(other.path());
  std::string swapped = *code;
  const std::string ownKey = "key=" + base64(station.publicKey);
  swapped.replace(swapped.find(ownKey), ownKey.size(), "key=" + base64(thief.publicKey));
  EXPECT_EQ(verifyCode(swapped).finding, Finding::Changed);
}

TEST_F(Signed, AMaskedReportHidesIdentifiersAndConfirmsOnlyTheRightOnes) {
  ASSERT_FALSE(report.Summary.Serial.empty());
  ASSERT_FALSE(report.Summary.IMEI.empty());
  for (Form form : {Form::Text, Form::HTML}) {
    SCOPED_TRACE(static_cast<int>(form));
    const std::string doc = signedOrEmpty(report, form, true, station);
    EXPECT_EQ(doc.find(report.Summary.Serial), std::string::npos);
    EXPECT_EQ(doc.find(report.Summary.IMEI), std::string::npos);
    const Verification v = verifyDocument(doc);
    ASSERT_EQ(v.finding, Finding::Authentic);
    const Attestation& a = v.attestation;
    EXPECT_NE(a.get(key::kSerial), report.Summary.Serial);
    EXPECT_FALSE(a.get(key::kSerial).empty());
    // As a buyer types it from the phone's settings.
    std::string typed = report.Summary.Serial;
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(
        identifierMatches(a, key::kSerialDigest, typed.substr(0, 4) + " " + typed.substr(4)));
    EXPECT_TRUE(identifierMatches(a, key::kIMEIDigest, report.Summary.IMEI));
    std::string other = report.Summary.Serial;
    other.back() = other.back() == '1' ? '2' : '1';
    EXPECT_FALSE(identifierMatches(a, key::kSerialDigest, other));
    EXPECT_FALSE(identifierMatches(a, key::kSerialDigest, ""));
    EXPECT_FALSE(identifierMatches(a, key::kIMEIDigest, report.Summary.Serial));
  }
  // Two masked pages of one phone share no digest: the salt is new each time.
  const auto first = verifyDocument(signedOrEmpty(report, Form::Text, true, station));
  const auto second = verifyDocument(signedOrEmpty(report, Form::Text, true, station));
  EXPECT_NE(first.attestation.get(key::kSerialDigest), second.attestation.get(key::kSerialDigest));
}

TEST_F(Signed, NoFormHoldsThePrivateKey) {
  const std::string pem = station.key.privatePem();
  const std::size_t begin = pem.find('\n') + 1;
  const std::string body = pem.substr(begin, pem.find('\n', begin) - begin);
  ASSERT_GT(body.size(), 40u);
  auto code = reportCode(report, true, station);
  ASSERT_TRUE(code);
  std::vector<std::string> outputs = {*code};
  for (Form form : {Form::Text, Form::JSON, Form::HTML})
    for (bool masked : {false, true})
      outputs.push_back(signedOrEmpty(report, form, masked, station));
  for (const std::string& out : outputs) {
    EXPECT_EQ(out.find(body), std::string::npos);
    EXPECT_EQ(out.find("PRIVATE"), std::string::npos);
  }
}

TEST_F(Signed, ALargeReportVerifiesThroughItsWholeLength) {
  // Far more raw values than the part of the document read whole, so the rest is hashed in parts.
  for (int i = 0; i < 40000; ++i)
    report.Manual.push_back("Key" + std::to_string(i) + std::string(50, 'v'));
  for (Form form : {Form::Text, Form::JSON, Form::HTML}) {
    SCOPED_TRACE(static_cast<int>(form));
    const std::string doc = signedOrEmpty(report, form, false, station);
    ASSERT_GT(doc.size(), 2u << 20);
    EXPECT_EQ(verifyDocument(doc).finding, Finding::Authentic);
    EXPECT_EQ(verifyDocument(changedAt(doc, "Key39999")).finding, Finding::Changed);
  }
}

TEST(VerifyTest, WhatIsNoSignedReportIsSaidToBeUnsigned) {
  struct Case {
    std::string name;
    std::string bytes;
    Finding want;
  };
  const std::vector<Case> cases = {
      {"empty", "", Finding::Unsigned},
      {"plain text", "iPhone 11, battery 100%, no issues\n", Finding::Unsigned},
      {"unsigned JSON", "{\"Verdict\": \"Looks good\"}\n", Finding::Unsigned},
      {"unsigned page", "<!DOCTYPE html>\n<html><body></body>\n</html>\n", Finding::Unsigned},
      {"a million spaces", std::string(1 << 20, ' '), Finding::Unsigned},
      {"marker only", std::string(kJSONMember) + "\"x\"}\n}", Finding::Changed},
      {"text block without a code", std::string(kTextBegin) + std::string(kTextEnd),
       Finding::Changed},
      {"page element without an end", std::string(kHTMLElement) + "x</body>\n</html>\n",
       Finding::Changed},
      {"code without signature", "velkaro-attestation 1\nmodel=iPhone\n", Finding::Unsigned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verifyDocument(c.bytes).finding, c.want);
    EXPECT_NE(verifyCode(c.bytes).finding, Finding::Authentic);
  }
}

}  // namespace
}  // namespace velkaro::attest
