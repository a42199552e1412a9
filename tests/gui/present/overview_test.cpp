#include <gtest/gtest.h>

#include "battery_fixture.h"
#include "gui/present/overview/battery_card.h"
#include "gui/present/overview/info_card.h"
#include "gui/present/overview/inspect_card.h"
#include "gui/present/overview/storage_card.h"
#include "gui/present/text.h"

namespace velkaro::gui::present {
namespace {

using inspect::Battery;
using inspect::Overview;

TEST(ValueColor, FirstRuleThatApplies) {
  struct Case {
    const char* lang;
    std::string label, value;
    std::optional<Paint> want;
  } cases[] = {
      {"en", "Activation Lock", "On", Paint::of(ThemeRole::Warning)},
      {"en", "Find My", "On", Paint::of(ThemeRole::Success)},
      {"en", "Activation", "Activated", Paint::of(ThemeRole::Accent)},
      {"en", "Activation Lock", "Off", Paint::of(ThemeRole::MutedText)},
      {"en", "iOS version", "17.4", std::nullopt},
      {"de", "Aktivierungssperre", "Ein", Paint::of(ThemeRole::Warning)},
      {"de", "Aktivierungssperre", "On", std::nullopt},  // texts are the language's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label + " " + c.value + " " + c.lang);
    EXPECT_EQ(valueColor(c.lang, c.label, c.value), c.want);
  }
}

TEST(LinkPaint, EnabledHoveredDisabled) {
  EXPECT_EQ(linkPaint(true, false), Paint::of(ThemeRole::Accent));
  EXPECT_EQ(linkPaint(true, true), Paint::of(ThemeRole::Accent, 0.75));
  EXPECT_EQ(linkPaint(false, true), Paint::of(ThemeRole::MutedText, 0.6));
}

Overview overviewWith(std::vector<inspect::Field> fields) {
  Overview o;
  o.Lang = "en";
  o.Fields = std::move(fields);
  return o;
}

TEST(InfoRows, StatusRowsFollowActivationLock) {
  Overview o = overviewWith({{"iOS version", "17.4"},
                             {"Activation", "Activated"},
                             {"Activation Lock", "On"},
                             {"Manufactured", ""}});
  o.Summary.Serial = "F2LXK0ABJC6K";
  o.ICloud = inspect::ICloud{{{"Contacts", false, true}}, true, true, std::nullopt};
  const auto rows = infoRows(o);
  std::vector<std::string> keys;
  for (const InfoRow& r : rows) keys.push_back(r.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"iOS version", "Activation", "Activation Lock",
                                            "icloud", "warranty", "Manufactured"}));
  EXPECT_EQ(rows[1].row.valuePaint, Paint::of(ThemeRole::Accent));
  EXPECT_EQ(rows[2].row.valuePaint, Paint::of(ThemeRole::Warning));
  EXPECT_EQ(rows[3].row, (Row{"iCloud", "On", Paint::of(ThemeRole::Success)}));
  EXPECT_EQ(rows[3].link, (Link{"Details", true, false}));
  EXPECT_EQ(rows[4].row.label, "Warranty");
  EXPECT_EQ(rows[4].link, (Link{"Check online", true, true}));
  EXPECT_EQ(rows[5].row, (Row{"Manufactured", "--", Paint::of(ThemeRole::MutedText)}));
}

TEST(InfoRows, ICloudOffAndNoSerialDisableTheLinks) {
  Overview o = overviewWith({{"Activation Lock", "Off"}});
  const auto rows = infoRows(o);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].row, (Row{"iCloud", "Off", Paint::of(ThemeRole::MutedText)}));
  EXPECT_FALSE(rows[1].link->enabled);
  EXPECT_FALSE(rows[2].link->enabled);
}

TEST(InfoRows, NoActivationLockNoStatusRows) {
  EXPECT_EQ(infoRows(overviewWith({{"iOS version", "17.4"}})).size(), 1u);
}

TEST(ShownHealth, OrderAndRounding) {
  struct Case {
    const char* name;
    std::int64_t system, log;
    double computed;
    std::string want;
  } cases[] = {
      {"system beats log", 91, 88, 80.2, "91%"},
      {"log beats capacity", 0, 88, 80.2, "88%"},
      {"half rounds away from zero", 0, 0, 85.5, "86%"},
      {"below half rounds down", 0, 0, 85.49, "85%"},
      {"nothing", 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Battery b;
    b.SystemHealth = c.system;
    b.LogHealth = c.log;
    b.HealthPercent = c.computed;
    EXPECT_EQ(shownHealthText("en", b), c.want);
  }
}

TEST(ChargingPower, OnlyWhileChargingAndNeverNegative) {
  struct Case {
    const char* name;
    bool charging;
    std::int64_t mv, ma;
    double want;
    std::string badgeWatts;
  } cases[] = {
      {"charging", true, 4000, 1300, 5.2, "5.2 W"},
      {"negative product", true, 4000, -1300, 0, ""},
      {"not charging", false, 4000, 1300, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Battery b = powered(c.charging, c.charging, c.mv, c.ma);
    b.HasCurrentLevel = true;
    b.CurrentPercent = 50;
    EXPECT_DOUBLE_EQ(chargingPower(b), c.want);
    const BatteryCard card = batteryCard("en", b);
    ASSERT_TRUE(card.badge);
    EXPECT_EQ(card.badge->watts, c.badgeWatts);
    EXPECT_EQ(card.badge->bolt, c.charging);
  }
}

TEST(BatteryCard, BadgeRowsAndNotes) {
  EXPECT_EQ(levelBadgePaint(20), Paint::of(ThemeRole::Warning));
  EXPECT_EQ(levelBadgePaint(21), Paint::of(ThemeRole::Success));

  Battery b;
  b.HasCurrentLevel = true;
  b.CurrentPercent = 20;
  BatteryCard card = batteryCard("en", b);
  EXPECT_EQ(card.badge->text, "20%");
  EXPECT_EQ(card.badge->paint, Paint::of(ThemeRole::Warning));
  EXPECT_TRUE(card.rows.empty());
  EXPECT_EQ(card.note, "Health not reported");

  b.HasCycleCount = true;
  b.CycleCount = 1234;
  b.HealthPercent = 85.5;
  card = batteryCard("en", b);
  EXPECT_EQ(card.rows, (std::vector<IconRow>{{"heart", "Battery health", "86%"},
                                             {"cycle", "Charge cycles", "1,234"}}));
  EXPECT_EQ(card.note, "");

  b.HasCurrentLevel = false;
  EXPECT_FALSE(batteryCard("en", b).badge);

  card = batteryCard("en", std::nullopt);
  EXPECT_FALSE(card.hasBattery);
  EXPECT_EQ(card.note, "Could not read the battery");
}

TEST(BytesText, DecimalUnitsAtTheBoundary) {
  struct Case {
    std::int64_t bytes;
    std::string want;
  } cases[] = {
      {999'999'999, "1,000.00 MB"},
      {1'000'000'000, "1.00 GB"},
      {32'000'000'000, "32.00 GB"},
      {5'125'000, "5.13 MB"},  // halves up
      {0, "0.00 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(bytesText("en", c.bytes), c.want);
  }
}

TEST(StorageCard, UsageOnlyWhenFreeWithinTotal) {
  struct Case {
    const char* name;
    std::int64_t total, free;
    bool shown, usage;
  } cases[] = {
      {"normal", 128'000'000'000, 32'000'000'000, true, true},
      {"free equals total", 128'000'000'000, 128'000'000'000, true, true},
      {"free above total", 128'000'000'000, 128'000'000'001, true, false},
      {"no free", 128'000'000'000, 0, true, false},
      {"no total", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Overview o;
    o.Lang = "en";
    o.StorageTotal = c.total;
    o.StorageFree = c.free;
    const StorageCard card = storageCard(o);
    EXPECT_EQ(card.shown, c.shown);
    EXPECT_EQ(card.showUsage, c.usage);
  }

  Overview o;
  o.Lang = "en";
  o.Summary.Capacity = "128 GB";
  o.StorageTotal = 128'000'000'000;
  o.StorageFree = 32'000'000'000;
  const StorageCard card = storageCard(o);
  EXPECT_EQ(card.title, "Storage · 128 GB");
  EXPECT_FALSE(card.hasDetails);
  EXPECT_DOUBLE_EQ(card.usedFraction, 0.75);
  EXPECT_EQ(card.used.text, "96.00 GB (75%)");
  EXPECT_EQ(card.used.label, "Used");
  EXPECT_EQ(card.free.text, "32.00 GB");
  EXPECT_EQ(card.free.dot, Paint::of(ThemeRole::Text, 0.18));
}

TEST(InspectCard, BeforeAndAfterAnInspection) {
  const InspectCard before = inspectCard("en", nullptr);
  ASSERT_EQ(before.categories.size(), 6u);
  EXPECT_EQ(before.verdictText, "");
  for (const CategoryRow& r : before.categories) EXPECT_FALSE(r.status);

  inspect::Report r;
  r.Lang = "en";
  inspect::Check c;
  c.Category = "Parts";
  c.Status = inspect::Status::Fail;
  r.Checks.push_back(c);
  const InspectCard after = inspectCard("en", &r);
  EXPECT_EQ(after.verdictPaint, Paint::of(ThemeRole::Danger));
  EXPECT_EQ(after.categories[1], (CategoryRow{"Parts", inspect::Status::Fail, "cross",
                                              Paint::of(ThemeRole::Danger), "Fail"}));
  EXPECT_EQ(after.categories[0].status, inspect::Status::Unknown);  // Security, no checks
  EXPECT_EQ(after.categories[0].tooltip, "Unknown");
}

}  // namespace
}  // namespace velkaro::gui::present
