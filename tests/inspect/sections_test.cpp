#include "inspect/analysis/sections.h"

#include <gtest/gtest.h>

#include <functional>

#include "inspect/analysis/analyze.h"
#include "inspect/report/mask.h"
#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using namespace testing;
using plistx::Dictionary;

// The field's value in the section of the given title, or "(none)".
std::string fieldOf(const std::vector<Section>& sections, std::string_view section,
                    std::string_view label) {
  for (const Section& s : sections) {
    if (s.Title != section) continue;
    for (const Field& f : s.Fields)
      if (f.Label == label) return plain(f.Value);
  }
  return "(none)";
}

TEST(BuildSections, FieldsFollowWhatTheDeviceReports) {
  struct Case {
    const char* name;
    std::function<void(RawData&)> change;
    const char* section;
    const char* label;
    const char* want;
  };
  const Case cases[] = {
      {"chip without ChipID is left out", [](RawData& r) { r.Root["HardwarePlatform"] = "t8110"; },
       "Hardware", "Chip", "(none)"},
      {"chip with platform",
       [](RawData& r) {
         r.Root["ChipID"] = 33040;
         r.Root["HardwarePlatform"] = "t8110";
       },
       "Hardware", "Chip", "0x8110 · t8110"},
      {"small chip id padded to four digits", [](RawData& r) { r.Root["ChipID"] = 0x20; },
       "Hardware", "Chip", "0x0020"},
      {"storage with nominal size",
       [](RawData& r) {
         r.Domains["com.apple.disk_usage"]["TotalDiskCapacity"] = std::int64_t{127'868'000'000};
       },
       "Hardware", "Storage", "128 GB (127.87 GB)"},
      {"available space",
       [](RawData& r) {
         r.Domains["com.apple.disk_usage"]["AmountDataAvailable"] = std::int64_t{52'345'000'000};
       },
       "Hardware", "Available", "52.35 GB"},
      {"device-table facts", [](RawData&) {}, "Hardware", "Released", "9/20/2019"},
      {"unknown product type has no table facts",
       [](RawData& r) { r.Root["ProductType"] = "iPhone99,1"; }, "Hardware", "Released", "(none)"},
      {"regulatory model from the factory block when the platform lacks it",
       [](RawData& r) { (*r.SysCfg)["RMd#"] = bytes(std::string("A2111\0\0", 7)); }, "Hardware",
       "Regulatory model", "A2111"},
      {"known region with its code", [](RawData&) {}, "Identifiers", "Sales region",
       "United States (LL/A)"},
      {"unknown region shows the code alone", [](RawData& r) { r.Root["RegionInfo"] = "QQ/A"; },
       "Identifiers", "Sales region", "QQ/A"},
      {"ECID in hexadecimal",
       [](RawData& r) { r.Root["UniqueChipID"] = std::uint64_t{0x1A2B3C4D5E6F70}; }, "Identifiers",
       "ECID", "1A2B3C4D5E6F70"},
      {"blank value is left out", [](RawData& r) { r.Root["MLBSerialNumber"] = "   "; },
       "Identifiers", "Logic board serial", "(none)"},
      {"passcode as a boolean", [](RawData& r) { r.Root["PasswordProtected"] = true; }, "System",
       "Passcode", "Yes"},
      {"passcode as text is left out", [](RawData& r) { r.Root["PasswordProtected"] = "true"; },
       "System", "Passcode", "(none)"},
      {"encrypted backups",
       [](RawData& r) { r.Domains["com.apple.mobile.backup"]["WillEncrypt"] = false; }, "System",
       "Encrypted backups", "No"},
      {"jailbreak row shows the check's value", [](RawData&) {}, "System", "Jailbreak",
       "None found"},
      {"SIM status without its prefix", [](RawData&) {}, "Cellular", "SIM status", "Ready"},
      {"baseband serial data in hexadecimal even when it reads as text",
       [](RawData& r) { r.Root["BasebandSerialNumber"] = bytes("AB"); }, "Cellular",
       "Baseband serial number", "4142"},
      {"baseband serial as a number", [](RawData& r) { r.Root["BasebandSerialNumber"] = 17; },
       "Cellular", "Baseband serial number", "17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawData raw = basePhone();
    c.change(raw);
    const Report r = Analyze(raw, analysisTime(), "en");
    EXPECT_EQ(fieldOf(r.Sections, c.section, c.label), c.want);
  }
}

TEST(BuildSections, StorageRowWithoutNominalSizeKeepsTheNote) {
  RawData raw = basePhone();
  raw.Domains["com.apple.disk_usage"]["TotalDiskCapacity"] = 0;
  EXPECT_EQ(fieldOf(Analyze(raw, analysisTime(), "en").Sections, "Hardware", "Storage"),
            "(0.00 GB)");
  EXPECT_EQ(fieldOf(Analyze(raw, analysisTime(), "zh-Hans").Sections, "硬件", "存储容量"),
            "（0.00 GB）");
}

TEST(BuildSections, OrderAndThePartsSectionOfAFullRunOnly) {
  RawData raw = basePhone();
  std::vector<std::string> titles;
  for (const Section& s : Analyze(raw, analysisTime(), "en").Sections) titles.push_back(s.Title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Hardware", "Identifiers", "System", "Cellular",
                                              "Part serial numbers (current)"}));

  raw.Apps.clear();
  raw.AFC2.reset();  // as the short run records it
  titles.clear();
  for (const Section& s : Analyze(raw, analysisTime(), "en").Sections) titles.push_back(s.Title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Hardware", "Identifiers", "System", "Cellular"}));
}

TEST(BuildSections, SectionWithoutFieldsIsLeftOut) {
  RawData raw;
  raw.Root["TelephonyCapability"] = "maybe";
  std::vector<std::string> titles;
  for (const Section& s : Analyze(raw, analysisTime(), "en").Sections) titles.push_back(s.Title);
  // The system section still holds the jailbreak check's value.
  EXPECT_EQ(titles, (std::vector<std::string>{"System"}));
}

}  // namespace
}  // namespace velkaro::inspect
