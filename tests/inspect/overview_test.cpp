#include "inspect/analysis/overview.h"

#include <gtest/gtest.h>

#include <functional>

#include "inspect/report/mask.h"
#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using namespace testing;
using plistx::Dictionary;

std::string fieldOf(const Overview& o, std::string_view label) {
  for (const Field& f : o.Fields)
    if (f.Label == label) return plain(f.Value);
  return "(none)";
}

bool hasSectionField(const Overview& o, std::string_view label) {
  for (const Section& s : o.Sections)
    for (const Field& f : s.Fields)
      if (f.Label == label) return true;
  return false;
}

// What the short run records: no apps, no afc2 answer, no parts but storage.
RawData shortRun() {
  RawData r = basePhone();
  r.Apps.clear();
  r.AFC2.reset();
  r.MC.reset();
  r.Parts.clear();
  return r;
}

TEST(Describe, TenKeyFieldsAlwaysPresent) {
  RawData raw = shortRun();
  raw.Root["InternationalMobileEquipmentIdentity2"] = "490154203237526";
  const Overview o = Describe(raw, analysisTime(), "en");
  std::vector<std::string> labels;
  for (const Field& f : o.Fields) labels.push_back(f.Label);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"iOS version", "Serial number", "IMEI", "IMEI 2",
                                      "Model identifier", "Model (part number)", "Sales region",
                                      "Activation", "Activation Lock", "Manufactured"}));
  EXPECT_EQ(fieldOf(o, "IMEI 2"), "490154203237526");
  EXPECT_EQ(fieldOf(o, "Model (part number)"), "MWLT2LL/A");
  EXPECT_EQ(fieldOf(o, "Activation"), "Activated");
  EXPECT_EQ(fieldOf(o, "Activation Lock"), "Off");
  EXPECT_EQ(o.Lang, "en");
  EXPECT_EQ(o.Summary.Marketing, "iPhone 11");
  EXPECT_EQ(o.StorageTotal, 127989493760);
  EXPECT_EQ(o.StorageFree, 0);
  ASSERT_TRUE(o.Storage);
  EXPECT_FALSE(o.Storage->HasApps);
  EXPECT_FALSE(o.ICloud);
}

TEST(Describe, ActivationAndFindMyTexts) {
  struct Case {
    const char* name;
    std::function<void(RawData&)> change;
    const char* activation;
    const char* findMy;
  };
  const Case cases[] = {
      {"not activated, lock on",
       [](RawData& r) {
         r.Root["ActivationState"] = "Unactivated";
         r.Domains["com.apple.fmip"]["IsAssociated"] = true;
       },
       "Not activated", "On"},
      {"factory activated", [](RawData& r) { r.Root["ActivationState"] = "FactoryActivated"; },
       "Factory activated", "Off"},
      {"other state as reported, lock unknown",
       [](RawData& r) {
         r.Root["ActivationState"] = "SoftActivation";
         r.Domains.erase("com.apple.fmip");
       },
       "SoftActivation", ""},
      {"missing state", [](RawData& r) { r.Root.erase("ActivationState"); }, "", "Off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawData raw = shortRun();
    c.change(raw);
    const Overview o = Describe(raw, analysisTime(), "en");
    EXPECT_EQ(fieldOf(o, "Activation"), c.activation);
    EXPECT_EQ(fieldOf(o, "Activation Lock"), c.findMy);
  }
}

TEST(Describe, JailbreakAndPartsOnlyAfterAFullRun) {
  const Overview first = Describe(shortRun(), analysisTime(), "en");
  EXPECT_FALSE(hasSectionField(first, "Jailbreak"));
  for (const Section& s : first.Sections) EXPECT_NE(s.Title, "Part serial numbers (current)");

  RawData full = basePhone();
  full.AFC2 = true;
  const Overview inspected = Describe(full, analysisTime(), "en");
  EXPECT_TRUE(hasSectionField(inspected, "Jailbreak"));
  EXPECT_EQ(inspected.Sections.back().Title, "Part serial numbers (current)");
}

TEST(Describe, BatteryWithoutTheLogButIdentified) {
  RawData raw = shortRun();
  raw.Analytics = services::AnalyticsBattery{
      "/Analytics/a.ips", analysisTime(), {{"MaximumCapacityPercent", 70}}};
  const Overview o = Describe(raw, analysisTime(), "en");
  ASSERT_TRUE(o.Battery);
  EXPECT_EQ(o.Battery->LogHealth, 0);
  EXPECT_EQ(o.Battery->SystemHealth, 90);
  EXPECT_TRUE(o.Battery->Made.has_value());
}

}  // namespace
}  // namespace velkaro::inspect
