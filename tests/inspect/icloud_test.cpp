/*
 * Checks how parseICloud turns two lockdown domains into one optional record. The data_sync domain
 * fills the list of sync classes, and the backup domain fills HasBackup, Backup and LastBackup;
 * On() is true as soon as either side reports iCloud in use. The tests fill only the domains they
 * need, so the effect of one domain can be seen without the other.
 */
#include "inspect/analysis/icloud.h"

#include <gtest/gtest.h>

#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using plistx::Array;
using plistx::Dictionary;

Dictionary sources(Array names) { return Dictionary{{"Sources", std::move(names)}}; }

// All four classes are listed even when the phone reports fewer. Known tells that a usable entry
// was there, and On that its sources include "iCloud": Notes lists only "(other)", so it is known
// but off.
TEST(ParseICloud, SyncClassesInFixedOrder) {
  RawData r;
  r.Domains["com.apple.mobile.data_sync"] = Dictionary{
      {"Contacts", sources({"(other)", "iCloud"})},
      {"Notes", sources({"(other)"})},
      {"Bookmarks", "iCloud"},  // not a dictionary: not reported
  };
  const auto c = parseICloud("en", r);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->Classes.size(), 4u);
  struct Want {
    const char* name;
    bool known, on;
  };
  const Want want[] = {{"Contacts", true, true},
                       {"Calendars", false, false},
                       {"Safari", false, false},
                       {"Notes", true, false}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(c->Classes[i].Name, want[i].name);
    EXPECT_EQ(c->Classes[i].Known, want[i].known);
    EXPECT_EQ(c->Classes[i].On, want[i].on);
  }
  // Contacts alone is enough to turn the record on, with no backup reported.
  EXPECT_TRUE(c->On());
  EXPECT_FALSE(c->HasBackup);
}

// Numbers count seconds from the start of 2001, so 86400 is 2 January. Plain numbers lose their
// fraction, while a real date value keeps it, here half a second. Zero, negative and overflowing
// values give no date, yet the record itself remains.
TEST(ParseICloud, BackupStateAndDate) {
  struct Case {
    const char* name;
    plistx::Value date;
    std::optional<TimePoint> want;
  };
  const TimePoint epoch2001 = testing::day(2001, 1, 1);
  const Case cases[] = {
      {"zero seconds is unknown", 0, std::nullopt},
      {"a day after 2001", 86400, testing::day(2001, 1, 2)},
      {"unsigned", std::uint64_t{86400}, testing::day(2001, 1, 2)},
      {"real cut to whole seconds", 86400.9, testing::day(2001, 1, 2)},
      {"negative", -5, std::nullopt},
      {"a date as it is", plistx::Date{0.5}, epoch2001 + std::chrono::milliseconds(500)},
      {"text", "2024-01-01", std::nullopt},
      {"beyond the clock", std::uint64_t{1} << 62, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawData r;
    r.Domains["com.apple.mobile.backup"] =
        Dictionary{{"CloudBackupEnabled", false}, {"LastCloudBackupDate", c.date}};
    const auto got = parseICloud("en", r);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->HasBackup);
    EXPECT_FALSE(got->Backup);
    EXPECT_FALSE(got->On());
    EXPECT_EQ(got->LastBackup, c.want);
  }
}

// A backup flag of the wrong type and an empty sync dictionary do not count as reports. One real
// boolean creates the record, and then the four classes appear although no sync data came.
TEST(ParseICloud, NothingReportedGivesNoRecord) {
  EXPECT_FALSE(parseICloud("en", RawData{}));
  RawData r;
  r.Domains["com.apple.mobile.backup"] = Dictionary{{"CloudBackupEnabled", "yes"}};
  r.Domains["com.apple.mobile.data_sync"] = Dictionary{};
  EXPECT_FALSE(parseICloud("en", r));
  r.Domains["com.apple.mobile.backup"] = Dictionary{{"CloudBackupEnabled", true}};
  const auto on = parseICloud("en", r);
  ASSERT_TRUE(on);
  EXPECT_TRUE(on->On());
  EXPECT_EQ(on->Classes.size(), 4u);
}

}  // namespace
}  // namespace velkaro::inspect
