/*
 * Tests the pieces that turn single checks and raw values into what a reader of the report sees.
 * The first tests use reportOf to build reports by hand and look at the verdict, the category
 * states, the order of problems and the status names. The later ones read typed values from a
 * small record, nest step errors, or run the whole Analyze on the base phone. Expected texts come
 * from the message catalogue where the wording itself is not under test.
 */
#include <gtest/gtest.h>

#include "inspect/analysis/accessors.h"
#include "inspect/analysis/analyze.h"
#include "inspect/analysis/manual.h"
#include "inspect/record/step.h"
#include "locales/messages.h"
#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using namespace testing;
using plistx::Dictionary;

// Built without the catalogue: formatting waits until a test runs, after static set-up.
const locales::Messages m{"en"};

// Titles are c0, c1 and so on in the order given, so a test on sorting can tell which check went
// where. The language is set because the verdict text depends on it.
Report reportOf(std::vector<std::pair<std::string, Status>> checks) {
  Report r;
  r.Lang = "en";
  int n = 0;
  for (auto& [category, status] : checks)
    r.Checks.push_back(
        Check{.Category = category, .Title = "c" + std::to_string(n++), .Status = status});
  return r;
}

TEST(Verdict, WorstStatusDecides) {
  using S = Status;
  struct Case {
    const char* name;
    std::vector<S> statuses;
    std::string text;
    S status;
  };
  // Info leaves the verdict at pass. An unknown check changes the text but gives the status Info,
  // since something unread is no finding against the phone. Warn outranks that, and Fail outranks
  // Warn, wherever they stand in the list.
  const Case cases[] = {
      {"no checks", {}, m.VerdictPass(), S::Pass},
      {"pass and info", {S::Pass, S::Info}, m.VerdictPass(), S::Pass},
      {"one unknown gives info, not unknown",
       {S::Pass, S::Unknown, S::Info},
       m.VerdictUnknown(),
       S::Info},
      {"a warning beats unknowns", {S::Unknown, S::Warn, S::Unknown}, m.VerdictWarn(), S::Warn},
      {"a failure beats all", {S::Warn, S::Fail, S::Pass}, m.VerdictFail(), S::Fail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, Status>> checks;
    // The category plays no part in the verdict, so one is used throughout.
    for (S s : c.statuses) checks.push_back({"Basics", s});
    const auto v = reportOf(checks).Verdict();
    EXPECT_EQ(v.Text, c.text);
    EXPECT_EQ(v.Status, c.status);
  }
}

// Here Unknown outranks Pass and Info, so Battery ends as unknown, unlike in the verdict, where an
// unknown gives Info. A listed category without checks is unknown too. "Other" is not in the fixed
// list, so its failure gets no entry.
TEST(CategoryStatuses, MostSevereByRankInFixedOrder) {
  const auto r = reportOf({{"Battery", Status::Pass},
                           {"Battery", Status::Unknown},
                           {"Battery", Status::Info},
                           {"Parts", Status::Pass},
                           {"Parts", Status::Warn},
                           {"Parts", Status::Fail},
                           {"Other", Status::Fail}});
  std::vector<std::string> got;
  for (const auto& c : r.CategoryStatuses())
    got.push_back(c.Name + ":" + std::string(String(c.Status)));
  EXPECT_EQ(got, (std::vector<std::string>{"Security:unknown", "Parts:fail", "Basics:unknown",
                                           "Identifiers:unknown", "Cellular:unknown",
                                           "Battery:unknown"}));
}

// Failures come first: c3 and c4 from Parts in their given order, c1 from Battery, then c2, whose
// category is not in the fixed list and so goes last. The warnings follow, c5 from Security before
// c0 from Basics. The passed c6 is left out.
TEST(Issues, FailuresFirstThenByCategoryKeepingOrder) {
  const auto r = reportOf({{"Basics", Status::Warn},      // c0
                           {"Battery", Status::Fail},     // c1
                           {"Other", Status::Fail},       // c2
                           {"Parts", Status::Fail},       // c3
                           {"Parts", Status::Fail},       // c4
                           {"Security", Status::Warn},    // c5
                           {"Security", Status::Pass}});  // c6
  std::vector<std::string> got;
  for (const auto& c : r.Issues()) got.push_back(c.Title);
  EXPECT_EQ(got, (std::vector<std::string>{"c3", "c4", "c1", "c2", "c5", "c0"}));
}

TEST(StatusNames, OutOfRangeIsUnknown) {
  EXPECT_EQ(String(Status::Warn), "warn");
  // A value past the end and, on the next line, a negative one must both fall back to unknown.
  EXPECT_EQ(String(static_cast<Status>(9)), "unknown");
  EXPECT_EQ(Label(static_cast<Status>(-1), "en"), m.StatusUnknown());
  EXPECT_EQ(Label(Status::Warn, "de"), locales::In("de").StatusWarn());
}

TEST(ManualChecks, BiometricSensorByModel) {
  struct Case {
    const char* productType;
    std::string bio;
  };
  // The model number alone does not decide: iPhone14,6 has Touch ID although the lower iPhone10,6
  // has Face ID. For a model that is not known the text names both sensors.
  const Case cases[] = {{"iPhone14,6", m.BioTouch()},
                        {"iPhone10,6", m.BioFace()},
                        {"iPhone15,2", m.BioFace()},
                        {"iPhone99,1", m.BioFaceOrTouch()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.productType);
    const auto lines = manualChecks("en", c.productType);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], m.ManualPartsHistory(c.bio));
    EXPECT_EQ(lines[5], m.ManualFunctions(c.bio));
  }
}

TEST(Values, NumbersTextAndFactoryValues) {
  RawData raw;
  raw.Root = Dictionary{{"u32", std::uint64_t{12}}, {"real", 12.9},
                        {"string", "12"},           {"flag", true},
                        {"padded", " ab "},         {"cstr", Bytes{'x', 0, 0}}};
  // C16 has the one length that sysColor takes, 16 bytes; with 15 or 17 the result is empty. MAC
  // has a seventh byte to show that only the first six are used.
  raw.SysCfg =
      std::map<std::string, Bytes>{{"C16", Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}},
                                   {"C15", Bytes(15, 2)},
                                   {"C17", Bytes(17, 2)},
                                   {"MAC", Bytes{0x00, 0x1A, 0x2b, 0, 0, 1, 9}},
                                   {"ZMAC", Bytes(6, 0)}};
  const Values v(raw);
  EXPECT_EQ(v.num("u32"), 12);
  // The fraction is cut off, not rounded: 12.9 gives 12.
  EXPECT_EQ(v.num("real"), 12);
  // Text is not parsed as a number, and a flag does not count as 0 or 1.
  EXPECT_EQ(v.num("string"), std::nullopt);
  EXPECT_EQ(v.num("flag"), std::nullopt);
  // Text loses its outer blanks, and text held as bytes loses its trailing NULs.
  EXPECT_EQ(v.str("padded"), "ab");
  EXPECT_EQ(v.str("cstr"), "x");
  // The two readers do not convert into each other: a number gives empty text.
  EXPECT_EQ(v.str("u32"), "");
  EXPECT_EQ(v.sysColor("C16"), "2");
  EXPECT_EQ(v.sysColor("C15"), "");
  EXPECT_EQ(v.sysColor("C17"), "");
  EXPECT_EQ(v.sysMAC("MAC"), "00:1a:2b:00:00:01");
  // An address of zeros alone counts as none.
  EXPECT_EQ(v.sysMAC("ZMAC"), "");
  // The record has no gestalt answer and no such domain. Both lookups must give an empty result
  // without needing the source to exist.
  EXPECT_EQ(v.gestaltStr("any"), "");
  EXPECT_EQ(v.domainNum("missing", "key"), std::nullopt);
}

TEST(Summary, SystemVersionColourAndRegion) {
  struct Case {
    const char* name;
    std::function<void(RawData&)> change;
    std::string ios;
    std::string color;
  };
  const Case cases[] = {
      {"both", [](RawData&) {}, "17.5 (21F79)", "1"},
      {"neither",
       [](RawData& r) {
         // With both gone the text is empty. The next row keeps the version, and there the
         // brackets stay: "17.5 ()".
         r.Root.erase("ProductVersion");
         r.Root.erase("BuildVersion");
       },
       "", "1"},
      {"version only", [](RawData& r) { r.Root.erase("BuildVersion"); }, "17.5 ()", "1"},
      {"front colour only, hex",
       [](RawData& r) {
         // The enclosure colour has to go, or it would be used instead of the front colour. The
         // hex form is passed on as it stands.
         r.Root.erase("DeviceEnclosureColor");
         r.Root["DeviceColor"] = "#1a2b3c";
       },
       "17.5 (21F79)", "#1a2b3c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawData raw = basePhone();
    c.change(raw);
    const auto s = Analyze(raw, analysisTime(), "en").Summary;
    EXPECT_EQ(s.IOS, c.ios);
    EXPECT_EQ(s.Color, c.color);
  }
  const auto s = Analyze(basePhone(), analysisTime(), "en").Summary;
  EXPECT_EQ(s.ModelNumber, "MWLT2LL/A");
  // 127989493760 bytes are about 128 decimal gigabytes; counted in powers of 1024 it would be
  // about 119.
  EXPECT_EQ(s.Capacity, "128 GB");
  EXPECT_EQ(s.Marketing, "iPhone 11");
}

TEST(StepError, TextInEnglishAndCauseStillFound) {
  const ErrorKind kCause{"the cause"};
  // Wraps the cause three deep: a prefix, the reconnect step, then the domain step. Looking for a
  // kind has to pass through each layer.
  const Error inner = stepError(StepReconnect, "", Error::wrap("dial", kCause));
  const Error outer = stepError(StepReadDomain, "com.apple.mobile.backup", inner);
  EXPECT_TRUE(is(outer, kCause));
  ASSERT_NE(as<StepError>(outer), nullptr);
  // Of the two nested step errors, as gives the outer one.
  EXPECT_EQ(as<StepError>(outer)->Step, StepReadDomain);
  EXPECT_EQ(outer.text(),
            "Reading com.apple.mobile.backup: Opening a new session: dial: the cause");
  // A step outside the known ones gets its number as text, in German too, so an error line is
  // never blank.
  EXPECT_EQ(StepText(static_cast<Step>(12), "de"), "step 12");
  EXPECT_EQ(StepText(StepReadDomain, "de", "x"), locales::In("de").StepReadDomain("x"));
}

TEST(Analyze, ErrorLinesFollowTheRecord) {
  RawData raw = basePhone();
  // The base phone has no errors, so the report must hold exactly this one.
  raw.Errors.push_back({StepReadApps, "", Error("broken pipe")});
  const Report r = Analyze(raw, analysisTime(), "en");
  ASSERT_EQ(r.Errors.size(), 1u);
  // Looks only for the cause, because the words around it come from the step text.
  EXPECT_NE(r.Errors[0].find("broken pipe"), std::string::npos);
  EXPECT_EQ(r.UDID, raw.UDID);
  EXPECT_EQ(r.Manual.size(), 7u);
}

}  // namespace
}  // namespace velkaro::inspect
