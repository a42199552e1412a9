// The comparison of two inspections: one table of what changed between an earlier and a later
// inspection of a phone and what the comparison must report, and must not.
#include "history/compare.h"

#include <gtest/gtest.h>

#include "history/changes_text.h"
#include "locales/locales.h"

namespace velkaro::history {
namespace {

Facts emil() {
  Facts f;
  f.lang = "en";
  f.udid = "00008030-001C2D3E4F506A1B";
  f.serial = "F2LZJ0B3N72J";
  f.imei = "353947102854135";
  f.wifiAddress = "8c:86:1e:4b:07:d2";
  f.logicBoard = "F0X9410A2C1KXLRAB";
  f.ios = "17.3.1 (21D61)";
  f.storage = "64 GB";
  f.parts = {{"back-wide", "DNM0162K4T9L5P1AW+M3E2"},
             {"front", "DNL9383H5Z1L5NZ2C+2NX0"},
             {"battery", "F5D9392E1LPL5V1AX"}};
  f.battery = BatteryFacts{.serial = "F5D9392E1LPL5V1AX",
                           .maker = "Sunwoda",
                           .health = 76,
                           .cycles = 812,
                           .hasCycles = true};
  f.activationLock = {.present = true, .status = inspect::Status::Pass, .value = "Off"};
  f.supervision = {.present = true, .status = inspect::Status::Pass, .value = "Not supervised"};
  f.verdict = inspect::Status::Pass;
  f.verdictText = "No problems found";
  return f;
}

TEST(Compare, ReportsWhatChangedAndNothingElse) {
  struct Case {
    const char* name;
    void (*change)(Facts&);
    std::vector<Change> want;
  };
  const Case cases[] = {
      {"nothing changed", [](Facts&) {}, {}},
      {"the same phone read in another language",
       [](Facts& f) {
         f.lang = "de";
         f.activationLock.value = "Aus";
         f.verdictText = "Keine Probleme gefunden";
       },
       {}},
      {"battery replaced",
       [](Facts& f) {
         f.battery = BatteryFacts{.serial = "F5D6071M2HZQ1W7AD",
                                  .maker = "DESAY",
                                  .health = 100,
                                  .cycles = 41,
                                  .hasCycles = true};
         f.parts.back().second = "F5D6071M2HZQ1W7AD";
       },
       {{What::BatterySerial, "", "F5D9392E1LPL5V1AX", "F5D6071M2HZQ1W7AD"},
        {What::BatteryMaker, "", "Sunwoda", "DESAY"},
        {What::BatteryHealth, "", "76", "100"},
        {What::BatteryCycles, "", "812", "41"}}},
      {"one camera swapped, one part no longer reported",
       [](Facts& f) {
         f.parts[0].second = "DNM9999";
         f.parts.erase(f.parts.begin() + 1);
       },
       {{What::Part, "back-wide", "DNM0162K4T9L5P1AW+M3E2", "DNM9999"},
        {What::Part, "front", "DNL9383H5Z1L5NZ2C+2NX0", ""}}},
      {"Activation Lock turned on",
       [](Facts& f) {
         f.activationLock = {.present = true, .status = inspect::Status::Warn, .value = "On"};
         f.verdict = inspect::Status::Warn;
         f.verdictText = "Some items need attention";
       },
       {{What::ActivationLock, "", "Off", "On"},
        {What::Verdict, "", "No problems found", "Some items need attention"}}},
      {"serial number changed under the same UDID",
       [](Facts& f) { f.serial = "C39XK0LJHG7F"; },
       {{What::SerialUnderUDID, "", "F2LZJ0B3N72J", "C39XK0LJHG7F"}}},
      {"UDID changed under the same serial number",
       [](Facts& f) { f.udid = "00008030-0000000000000001"; },
       {{What::UDIDUnderSerial, "", "00008030-001C2D3E4F506A1B", "00008030-0000000000000001"}}},
      {"iOS updated, a profile installed",
       [](Facts& f) {
         f.ios = "17.4 (21E219)";
         f.profiles = {{"com.northwind.mdm", "Northwind MDM"}};
       },
       {{What::IOS, "", "17.3.1 (21D61)", "17.4 (21E219)"},
        {What::Profile, "com.northwind.mdm", "", "Northwind MDM"}}},
      {"a check unread the second time is no change", [](Facts& f) { f.supervision = {}; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Facts later = emil();
    c.change(later);
    EXPECT_EQ(compare(emil(), later), c.want);
  }
}

// Two profiles without an identifier share the empty key: each is paired with the one in the
// same place, so a report compared with itself shows nothing and one renamed shows once.
TEST(Compare, AKeyListedTwicePairsByItsPlace) {
  Facts f = emil();
  f.profiles = {{"", "Wi-Fi"}, {"", "VPN"}};
  EXPECT_EQ(compare(f, f), std::vector<Change>{});
  Facts later = f;
  later.profiles[1].second = "Mail";
  EXPECT_EQ(compare(f, later), (std::vector<Change>{{What::Profile, "", "VPN", "Mail"}}));
}

TEST(Compare, WordsEachChangeInTheReadersLanguage) {
  ASSERT_TRUE(locales::Load());
  struct Case {
    Change change;
    const char* lang;
    const char* text;
  };
  const Case cases[] = {
      {{What::BatterySerial, "", "F5D9392E1LPL5V1AX", "F5D6071M2HZQ1W7AD"},
       "en",
       "Battery serial number: F5D9392E1LPL5V1AX → F5D6071M2HZQ1W7AD"},
      {{What::BatteryHealth, "", "76", "100"}, "de", "Batteriezustand: 76 % → 100 %"},
      {{What::Part, "back-wide", "A", ""}, "en", "Rear wide camera serial number: A → none"},
      {{What::SerialUnderUDID, "", "F2LZJ0B3N72J", "C39XK0LJHG7F"},
       "zh-Hans",
       "同一 UDID 下的序列号：F2LZJ0B3N72J → C39XK0LJHG7F（这台手机现在自称是另一台设备）"},
      // A value from the phone is shown plain: no second line, no terminal controls.
      {{What::IOS, "", "17.3", "17.4\n\x1b[2J"}, "en", "iOS version: 17.3 → 17.4\\n\\x1b[2J"},
      // So is the label of a part without a name of its own, which the stored record gave.
      {{What::Part, "Lens\x1b[2J", "A", "B"}, "en", "Lens\\x1b[2J serial number: A → B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(changeText(c.change, c.lang), c.text);
  }
}

}  // namespace
}  // namespace velkaro::history
