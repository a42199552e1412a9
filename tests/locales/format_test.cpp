// Formatting through the program's catalogue and the generated accessor: number forms, plural
// rules and rounding per language, and the binding forms that shape composite texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "locales/locales.h"

namespace velkaro::locales {
namespace {

TEST(Format, ProgramCatalogueLoads) {
  ASSERT_TRUE(Load().has_value());
  // English leads although "de" sorts before it; the other languages follow by tag.
  EXPECT_EQ(Languages(), (std::vector<std::string>{"en", "de", "zh-Hans"}));
}

TEST(Format, NumbersPluralsAndRounding) {
  struct Case {
    std::string lang;
    // Wrapping the call lets one table hold accessor methods with different arguments. Each lambda
    // receives the Messages of the row's language.
    std::function<std::string(const Messages&)> call;
    std::string want;
  };
  // Grouping depends on the message as well as the language: 1234 cycles read "1,234" in English,
  // but 12345 mAh stays ungrouped. Ties round away from zero, so -2.25 gives -2.3. The double
  // nearest to 29.95 lies slightly below it, so rounding its exact binary value to one decimal
  // would give 29.9; working from the shortest decimal gives 30.0.
  const std::vector<Case> cases = {
      {"en", [](auto& m) { return m.ValueCycles(1234); }, "1,234"},
      {"de", [](auto& m) { return m.ValueCycles(1234); }, "1.234"},
      {"zh-Hans", [](auto& m) { return m.ValueCycles(1234); }, "1234 次"},
      {"en", [](auto& m) { return m.ValuePercent(87); }, "87%"},
      {"de", [](auto& m) { return m.ValuePercent(87); }, "87 %"},
      {"en", [](auto& m) { return m.ValueMAh(12345); }, "12345 mAh"},
      {"en", [](auto& m) { return m.ProfileCount(1); }, "1 profile"},
      {"en", [](auto& m) { return m.ProfileCount(0); }, "0 profiles"},
      {"de", [](auto& m) { return m.ProfileCount(1); }, "1 Profil"},
      {"de", [](auto& m) { return m.ProfileCount(2); }, "2 Profile"},
      {"zh-Hans", [](auto& m) { return m.ProfileCount(0); }, "0 个"},
      {"en", [](auto& m) { return m.ValueGB(4); }, "4.00 GB"},
      {"en", [](auto& m) { return m.ValueCelsius(29.95); }, "30.0 °C"},
      {"de", [](auto& m) { return m.ValueVolts(3.852); }, "3,85 V"},
      {"en", [](auto& m) { return m.ValueVolts(3.852); }, "3.85 V"},
      // Half up from the shortest decimal: ICU's default half-even would give 87.2 and 0.12.
      {"en", [](auto& m) { return m.HealthComputed(87.25, 3000, 3500); },
       "computed from the capacity, about 87.3% (3000 / 3500 mAh)"},
      {"en", [](auto& m) { return m.ValueMB(0.125); }, "0.13 MB"},
      {"en", [](auto& m) { return m.ValueWatts(-2.25); }, "-2.3 W"},
      {"en", [](auto& m) { return m.HealthLogOld(20); },
       "That record is 20 days old and may not be current"},
      {"en", [](auto& m) { return m.HealthLogOld(1); },
       "That record is 1 day old and may not be current"},
      {"zh-Hans", [](auto& m) { return m.StorageValue("128 GB", 127.87); }, "128 GB（127.9 GB）"},
      {"en", [](auto& m) { return m.ReportSerial("F2LX", "17.4"); },
       "Serial number: F2LX   iOS 17.4"},
      {"zh-Hans", [](auto& m) { return m.LabelValue("型号", "iPhone"); }, "型号：iPhone"},
      {"de", [](auto& m) { return m.IssuesTotal(12); }, "insgesamt 12"},
      // No language and a language without a file both read English.
      {"", [](auto& m) { return m.StatusWarn(); }, "Warning"},
      {"fr", [](auto& m) { return m.StatusWarn(); }, "Warning"},
      {"de-CH", [](auto& m) { return m.StatusPass(); }, "OK"},
      {"zh-CN", [](auto& m) { return m.StatusFail(); }, "异常"},
  };
  for (const Case& c : cases) {
    // Rows have no name, so the language and the expected text identify a failing one.
    SCOPED_TRACE(c.lang + " " + c.want);
    // The temporary from In lives until the whole expression ends, so passing it by reference is
    // fine here.
    EXPECT_EQ(c.call(In(c.lang)), c.want);
  }
}

TEST(Format, MissingArgumentsAndKeys) {
  // An argument that is not supplied leaves its placeholder visible in the text, and the ones that
  // were supplied are still filled in.
  EXPECT_EQ(Format("en", "withNote", {{"text", std::string("a")}}), "a ({note})");
  // The same holds for numeric arguments, and the German text is kept: a missing argument does not
  // cause a fallback to English.
  EXPECT_EQ(Format("de", "healthFromCapacity", {{"max", std::int64_t{3000}}}),
            "Berechnet aus der vollen Ladekapazität von 3000 mAh und der Nennkapazität von "
            "{design} mAh; kann leicht von den Einstellungen abweichen");
  // A key found in no catalogue comes back unchanged, so a mistyped key shows up as text and not
  // as an error.
  EXPECT_EQ(Format("de", "noSuchKey"), "noSuchKey");
  // Arguments the message does not name are ignored.
  EXPECT_EQ(Format("en", "statusPass", {{"extra", std::string("x")}}), "Pass");
}

// Tables elsewhere hold accessor methods as functions of the language.
TEST(Format, MethodsServeAsFunctionsOfTheLanguage) {
  // These methods take no arguments besides the object, which is what lets them share one pointer
  // type and sit in one list.
  const std::vector<MessageMethod> labels = {&Messages::StatusPass, &Messages::ICloudContacts,
                                             &Messages::RegionCH};
  std::vector<std::string> german;
  // The parentheses around the .* expression are required, because a call binds tighter than .*
  // does.
  for (MessageMethod label : labels) german.push_back((In("de").*label)());
  EXPECT_EQ(german, (std::vector<std::string>{"OK", "Kontakte", "Festlandchina"}));
}

}  // namespace
}  // namespace velkaro::locales
