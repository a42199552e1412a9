// The panic-log parser on files of both forms and on damaged ones, and which names are panic logs.
#include "services/panic_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace velkaro::services {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(PANIC_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Result<PanicFields> parse(std::string_view text) {
  return ParsePanicLog({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(ParsePanicLog, CurrentFormTakesTheBodysFields) {
  auto got = parse(fixture("current.ips"));
  ASSERT_TRUE(got) << got.error().text();
  EXPECT_EQ(got->Build, "iPhone OS 17.3.1 (21D61)");
  EXPECT_EQ(got->Product, "iPhone12,1");
  EXPECT_EQ(got->Time, panicTime("2026-12-28 13:03:10 +0000"))
      << "the body's date, not the header's";
  ASSERT_GE(got->Lines.size(), 4u);
  EXPECT_THAT(got->Lines[0], HasSubstr("no successful checkins from thermalmonitord"));
  EXPECT_EQ(got->Lines[3], "Missing sensor(s): mic2");
  EXPECT_THAT(got->Text, HasSubstr("Missing sensor(s): mic2"));
}

TEST(ParsePanicLog, OlderTextFormTakesItsKeyLines) {
  auto got = parse(fixture("older_text.ips"));
  ASSERT_TRUE(got) << got.error().text();
  EXPECT_EQ(got->Product, "iPhone11,8");
  EXPECT_EQ(got->Build, "iPhone OS 13.3.1 (17D50)");
  EXPECT_EQ(got->Time, panicTime("2020-03-02 07:41:26 +0000"));
  EXPECT_THAT(got->Lines,
              ElementsAre(HasSubstr("AppleBCMWLANCore::handleTrap()"), "Debugger message: panic",
                          "Memory ID: 0x6", "OS version: 17D50"));
}

TEST(ParsePanicLog, ABodyCutAfterItsPanicStringStillGivesIt) {
  auto got = parse(fixture("cut_body.ips"));
  ASSERT_TRUE(got) << got.error().text();
  EXPECT_THAT(got->Lines, ElementsAre(HasSubstr("ANS2 Recoverable Panic")));
  EXPECT_EQ(got->Build, "iPhone OS 17.1 (21B80)");
  EXPECT_EQ(got->Time, panicTime("2026-12-01 10:00:00 +0000")) << "the header's time stands in";
}

TEST(ParsePanicLog, DamagedFilesAreErrors) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"no header line", fixture("no_header.ips"), "no header line"},
      {"header not JSON", "{bug_type:210\n{}", "not a JSON object"},
      {"another report", fixture("other_bug_type.ips"), "bug_type 288 is no panic"},
      {"text body without panic", fixture("not_json_body.ips"), "no panic( line"},
      {"JSON body without panicString", "{\"bug_type\":\"210\"}\n{\"build\":\"x\"}",
       "no panicString"},
      {"empty body", "{\"bug_type\":210}\n  \n", "no body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = parse(c.text);
    ASSERT_FALSE(got);
    EXPECT_THAT(got.error().text(), HasSubstr(c.error));
  }
}

TEST(ParsePanicLog, HugeAndHostileStringsAreBounded) {
  // A panic string of 10 MB: only the read limit's worth is looked at, and little is kept.
  std::string log = "{\"bug_type\":\"210\"}\n{\"panicString\":\"panic(cpu 0 caller 0x1): ";
  log += std::string(10'000'000, 'A');
  log += "\\nMissing sensor(s): mic2\"}";
  auto got = parse(log);
  ASSERT_FALSE(got) << "a string longer than the read limit never ends inside it";

  std::string longLines = "{\"bug_type\":\"210\"}\n{\"panicString\":\"";
  for (int i = 0; i < 50; ++i) longLines += std::string(1000, 'B') + "\\n\\n";
  longLines += "\"}";
  got = parse(longLines);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Lines.size(), kPanicLinesKept);
  EXPECT_EQ(got->Lines[0], std::string(kPanicLineBytes, 'B') + "…");
  EXPECT_EQ(got->Text.size(), kPanicTextKept);

  // Deep nesting in the body costs nothing: only top-level strings are kept.
  std::string deep = "{\"bug_type\":\"210\"}\n{\"panicString\":\"p\",\"x\":";
  deep += std::string(500'000, '[');
  got = parse(deep);
  ASSERT_TRUE(got);
  EXPECT_THAT(got->Lines, ElementsAre("p"));

  // The report's identifier marks (U+E000 and U+E001) in a panic string, raw or escaped, and in
  // the header's fields, come out as U+FFFD: the phone's text cannot forge or break a mark.
  got = parse(
      "{\"bug_type\":\"210\",\"product\":\"\xee\x80\x80sX\"}\n"
      "{\"panicString\":\"a \\ue000sF17\\ue001 b \xee\x80\x81\"}");
  ASSERT_TRUE(got) << got.error().text();
  for (const std::string* text : {&got->Product, &got->Text, &got->Lines.front()}) {
    EXPECT_EQ(text->find("\xee\x80\x80"), std::string::npos) << *text;
    EXPECT_EQ(text->find("\xee\x80\x81"), std::string::npos) << *text;
  }
  EXPECT_EQ(got->Lines.front(), "a \xef\xbf\xbdsF17\xef\xbf\xbd b \xef\xbf\xbd");
}

TEST(PanicLogNames, FullAndBaseLogsOnly) {
  EXPECT_TRUE(isPanicLog("panic-full-2026-12-28-140311.0002.ips"));
  EXPECT_TRUE(isPanicLog("Panic-Base-2026-12-28-140311.ips.synced"));
  EXPECT_FALSE(isPanicLog("panic-full-2026-12-28-140311.plist"));
  EXPECT_FALSE(isPanicLog("JetsamEvent-2026-12-28-140311.ips"));
  EXPECT_FALSE(isPanicLog("Analytics-panic-full.ips"));
}

TEST(PanicTime, ZonesAndFractions) {
  using std::chrono::system_clock;
  const auto utc = panicTime("2026-12-28 13:03:10");
  ASSERT_TRUE(utc);
  EXPECT_EQ(panicTime("2026-12-28 14:03:10.87 +0100"), utc);
  EXPECT_EQ(panicTime("2026-12-28 08:03:10 -0500"), utc);
  EXPECT_FALSE(panicTime("2026-02-30 10:00:00"));
  EXPECT_FALSE(panicTime("2026-12-28 10:00:00 CET"));
  EXPECT_FALSE(panicTime("yesterday"));
  EXPECT_FALSE(panicTime("8476-12-01 10:00:00")) << "beyond what the clock can hold";
}

}  // namespace
}  // namespace velkaro::services
