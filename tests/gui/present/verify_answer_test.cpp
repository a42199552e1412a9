// The verify dialog's answer in each language: authentic by a trusted or an unknown key, changed,
// unsigned, unreadable; and the station's lines in the settings.
#include "gui/present/report/verify_answer.h"

#include <gtest/gtest.h>

#include "attest/facts.h"
#include "locales/messages.h"

namespace velkaro::gui::present {
namespace {

attest::Verification authentic(bool masked) {
  attest::Verification v;
  v.finding = attest::Finding::Authentic;
  v.fingerprint = std::string(64, 'a');
  attest::Attestation& a = v.attestation;
  a.add(attest::key::kTime, "2027-01-03T10:26:09Z");
  a.add(attest::key::kStation, "Phone Shop Emil");
  a.add(attest::key::kModel, "iPhone 11");
  a.add(attest::key::kSerial, masked ? "F2L___72J" : "F2LZJ0B3N72J");
  if (masked) a.add(attest::key::kSalt, "c2FsdA==");
  a.add(attest::key::kVerdict, "warn Check before buying");
  a.add(attest::key::kPart, "pass Battery");
  return v;
}

TEST(VerifyAnswer, SaysWhatWasFoundAndShowsNothingOfAReportNotAuthentic) {
  attest::Verification changed;
  changed.finding = attest::Finding::Changed;
  changed.attestation.add(attest::key::kModel, "iPhone 15 Pro");  // never shown
  const attest::Verification unsignedOne;
  for (const char* lang : {"en", "de", "zh-Hans"}) {
    SCOPED_TRACE(lang);
    const auto m = locales::In(lang);
    struct Case {
      const char* name;
      attest::Verification v;
      bool trusted;
      std::string headline, trust;
      Paint paint;
    } cases[] = {
        {"trusted", authentic(false), true, m.VerifyAuthentic(), m.VerifyTrusted(),
         statusPaint(inspect::Status::Pass)},
        {"unknown key", authentic(false), false, m.VerifyAuthentic(), m.VerifyUnknownKey(),
         statusPaint(inspect::Status::Warn)},
        {"changed", changed, true, m.VerifyChanged(), "", statusPaint(inspect::Status::Fail)},
        {"unsigned", unsignedOne, false, m.VerifyUnsigned(), "",
         statusPaint(inspect::Status::Fail)},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const VerifyAnswer a = verifyAnswer(c.v, c.trusted, "Checked: x.html", lang);
      EXPECT_EQ(a.headline, c.headline);
      EXPECT_EQ(a.paint, c.paint);
      EXPECT_EQ(a.trust, c.trust);
      const bool shown = c.v.finding == attest::Finding::Authentic;
      ASSERT_EQ(a.signer.size(), shown ? 4u : 1u);
      EXPECT_EQ(a.signer.front(), "Checked: x.html");
      EXPECT_EQ(a.facts.empty(), !shown);
      if (!shown) continue;
      EXPECT_EQ(a.signer[1], m.VerifySignedBy("Phone Shop Emil"));
      EXPECT_EQ(a.signer[2], m.VerifyFingerprint(attest::groupedFingerprint(c.v.fingerprint)));
      EXPECT_EQ(a.signer[3], m.VerifyTime("2027-01-03T10:26:09Z"));
      EXPECT_EQ(a.facts.front(), m.LabelValue(m.FactModel(), "iPhone 11"));
      EXPECT_TRUE(a.note.empty());
    }
  }
}

TEST(VerifyAnswer, AMaskedReportSaysItsIdentifiersArePartlyHidden) {
  const VerifyAnswer a = verifyAnswer(authentic(true), true, "", "en");
  EXPECT_EQ(a.note, locales::In("en").VerifyMaskedInWindow());
  EXPECT_NE(std::find(a.facts.begin(), a.facts.end(), "Serial number: F2L___72J"), a.facts.end());
}

TEST(VerifyAnswer, AnUnreadableFileAndTheStationsLines) {
  const VerifyAnswer a = unreadableAnswer("gone.html", "No such file", "de");
  EXPECT_EQ(a.headline, locales::In("de").CliVerifyUnreadable("gone.html", "No such file"));
  EXPECT_EQ(a.paint, statusPaint(inspect::Status::Fail));
  EXPECT_TRUE(a.signer.empty() && a.facts.empty() && a.trust.empty());

  const std::string fp(64, 'b');
  const auto m = locales::In("zh-Hans");
  EXPECT_EQ(stationLines("Emil", fp, "zh-Hans"),
            (std::vector<std::string>{m.StationSignsAs("Emil"),
                                      m.VerifyFingerprint(attest::groupedFingerprint(fp))}));
  EXPECT_EQ(stationLines("", fp, "zh-Hans").front(), m.StationSignsAs(m.SignatureUnnamed()));
  EXPECT_TRUE(stationLines("Emil", "", "en").empty());
}

}  // namespace
}  // namespace velkaro::gui::present
