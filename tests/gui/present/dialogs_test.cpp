#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "battery_fixture.h"
#include "gui/present/overview/battery_details.h"
#include "gui/present/overview/dialog_size.h"
#include "gui/present/overview/icloud_details.h"
#include "gui/present/overview/storage_details.h"
#include "inspect/record/id_mark.h"

namespace velkaro::gui::present {
namespace {

using inspect::Battery;
using namespace std::chrono;

TEST(DetailsDialog, WidthAndColumnsFollowTheWindow) {
  struct Case {
    int window, width, columns;
  } cases[] = {{1000, 920, 2}, {1079, 999, 2}, {1080, 1000, 3}, {1200, 1120, 3}, {1500, 1280, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    EXPECT_EQ(detailsDialogWidth(c.window), c.width);
    EXPECT_EQ(detailsColumns(detailsDialogWidth(c.window)), c.columns);
  }
  EXPECT_EQ(detailsDialogMaxHeight(800), 720);
}

TEST(ChargingText, StateWithWattsOnlyWhilePowerFlows) {
  struct Case {
    const char* name;
    bool charging, external;
    std::int64_t mv, ma;
    std::string want;
  } cases[] = {
      {"charging", true, true, 4000, 1300, "Charging · 5.2 W"},
      {"plugged in but full", false, true, 4000, 0, "Plugged in"},
      {"charging with a negative product", true, true, 4000, -20, "Charging"},
      {"on battery", false, false, 3900, -400, "Not charging"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chargingText("en", powered(c.charging, c.external, c.mv, c.ma)), c.want);
  }
}

TEST(ChargeRows, TemperatureOnlyWhenAskedAndKnown) {
  Battery b;
  b.HasCurrentLevel = true;
  b.CurrentPercent = 64;
  b.HasTemperature = true;
  b.TemperatureC = 29.25;
  EXPECT_EQ(chargeRows("en", b, true), (std::vector<Row>{{"Charging", "Not charging"},
                                                         {"Charge level", "64%"},
                                                         {"Temperature", "29.3 °C"}}));
  EXPECT_EQ(chargeRows("en", b, false).size(), 2u);
}

TEST(HealthRows, RatingInItsStatusColour) {
  Battery worn;
  worn.HealthPercent = 79;
  worn.HasCycleCount = true;
  worn.CycleCount = 812;
  EXPECT_EQ(healthRows("en", worn),
            (std::vector<Row>{{"Battery health", "79%"},
                              {"Charge cycles", "812"},
                              {"Rating", "Worn", Paint::of(ThemeRole::Warning), true}}));
  Battery none;
  EXPECT_TRUE(healthRows("en", none).empty());
}

TEST(ReadingRows, OrderUnitsAndEmptyRowsLeftOut) {
  Battery b;
  b.Maker = "Sunwoda";
  b.Made = sys_days{year{2019} / 11 / 4} + hours{23};
  b.Serial = "F5D9475ABCD";
  b.HasDesign = true;
  b.DesignCapacity = 3110;
  b.HasMax = true;
  b.MaxCapacity = 2650;
  b.VoltageMV = 3912;
  b.BootVoltageMV = 0;
  b.AmperageMA = -1234;
  b.HasWarnLevel = true;
  b.AtWarnLevel = false;
  b.HasCriticalLevel = true;
  b.AtCriticalLevel = true;
  b.ResistanceMetric = 0;
  b.LogHealth = 84;
  b.HasLogCycles = true;
  b.LogCycles = 1203;
  b.LogDate = sys_days{year{2024} / 3 / 1};
  EXPECT_EQ(
      readingRows("en", b),
      (std::vector<Row>{
          {"Battery maker", "Sunwoda"},
          {"Manufactured", "2019-11-04"},
          {"Battery serial number", inspect::markId(inspect::IdKind::PartSerial, "F5D9475ABCD")},
          {"Design capacity", "3110 mAh"},
          {"Full charge capacity", "2650 mAh"},
          {"Voltage", "3.91 V"},
          {"Current", "-1234 mA"},
          {"At warning level", "No"},
          {"At critical level", "Yes"},
          {"Max capacity (analytics log)", "84%"},
          {"Cycles (analytics log)", "1,203"},
          {"Analytics log date", "2024-03-01"},
      }));
  b.HasCurrentMAh = true;
  b.CurrentMAh = 1500;
  b.BootVoltageMV = 3805;
  b.ResistanceMetric = 42;
  const auto rows = readingRows("en", b);
  EXPECT_EQ(rows[4], (Row{"Current capacity", "1500 mAh"}));
  EXPECT_EQ(rows[7], (Row{"Boot voltage", "3.81 V"}));  // halves up: 3.805
  EXPECT_EQ(rows[11], (Row{"Resistance metric", "42"}));
  EXPECT_EQ(voltsText("en", 0), "");
}

TEST(BatteryNotes, LogNoteOnlyWhenSet) {
  Battery b;
  EXPECT_EQ(batteryNotes("en", b).size(), 1u);
  b.LogNote = "no records";
  EXPECT_EQ(batteryNotes("en", b).back(), "Analytics log: no records");
}

inspect::Storage storage(bool apps) {
  inspect::Storage s;
  s.Total = 128'000'000'000;
  s.Free = 32'000'000'000;
  s.System = 10'000'000'000;
  s.Apps = apps ? 20'000'000'000 : 0;
  s.Photos = 40'000'000'000;
  s.HasApps = apps;
  return s;
}

TEST(StorageDetails, UsageListWithAndWithoutApps) {
  struct Case {
    const char* name;
    bool apps;
    std::vector<Usage> want;
    std::string note;
  } cases[] = {
      {"with apps",
       true,
       {{"System", 10'000'000'000, Paint::fixed(kSystemColor)},
        {"Apps", 20'000'000'000, Paint::of(ThemeRole::Accent)},
        {"Photos", 40'000'000'000, Paint::fixed(kPhotosColor)},
        {"Other", 26'000'000'000, Paint::fixed(kOtherColor)}},
       ""},
      {"before an inspection",
       false,
       {{"System", 10'000'000'000, Paint::fixed(kSystemColor)},
        {"Photos", 40'000'000'000, Paint::fixed(kPhotosColor)},
        {"Other", 46'000'000'000, Paint::fixed(kOtherColor)}},
       "App usage is shown after an inspection; until then it counts as Other."},
  };
  inspect::Overview o;
  o.Lang = "en";
  o.Summary.Capacity = "128 GB";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const inspect::Storage s = storage(c.apps);
    EXPECT_EQ(usageList("en", s), c.want);
    const StorageDetails d = storageDetails(o, s);
    EXPECT_EQ(d.title, "Storage details · 128 GB");
    EXPECT_EQ(d.appsNote, c.note);
    ASSERT_EQ(d.legend.size(), c.want.size() + 1);
    EXPECT_EQ(d.legend.back(), (LegendItem{"Free", "32.00 GB", Paint::of(ThemeRole::Text, 0.1)}));
    EXPECT_EQ(d.legend.front().bytes, "10.00 GB");
  }
  inspect::Storage full = storage(true);
  full.Photos = 90'000'000'000;  // more in use than the disk holds
  EXPECT_EQ(usageList("en", full).back().bytes, 0);
  full.Total = 0;
  EXPECT_FALSE(storageDetails(o, full).showUsage);
}

TEST(ICloudDetails, SyncClassesAndBackup) {
  inspect::ICloud c;
  c.Classes = {{"Contacts", true, true}, {"Calendars", false, true}, {"Safari", false, false}};
  EXPECT_EQ(syncRows("en", c),
            (std::vector<Row>{{"Contacts", "On", Paint::of(ThemeRole::Success), true},
                              {"Calendars", "Off", Paint::of(ThemeRole::MutedText)},
                              {"Safari", "Not reported", Paint::of(ThemeRole::MutedText)}}));

  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "CET-1", 1);
  tzset();
  c.HasBackup = true;
  c.Backup = true;
  c.LastBackup = sys_days{year{2024} / 12 / 31} + hours{23} + minutes{30} + seconds{59};
  EXPECT_EQ(backupRows("en", c),
            (std::vector<Row>{{"iCloud Backup", "On", Paint::of(ThemeRole::Success), true},
                              {"Last backup", "2025-01-01 00:30"}}));
  c.LastBackup = inspect::TimePoint{};
  EXPECT_EQ(backupRows("en", c).size(), 1u);
  c.LastBackup.reset();
  c.HasBackup = false;
  EXPECT_EQ(backupRows("en", c),
            (std::vector<Row>{{"iCloud Backup", "Not reported", Paint::of(ThemeRole::MutedText)}}));
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace velkaro::gui::present
