#include <gtest/gtest.h>

#include "inspect/analysis/analyze.h"
#include "inspect/analysis/identity.h"
#include "inspect/record/id_mark.h"
#include "locales/messages.h"
#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using namespace testing;
using plistx::Dictionary;

// Built without the catalogue: formatting waits until a test runs, after static set-up.
const locales::Messages m{"en"};
const std::string kSerialSources =
    "lockdown=C39Y5XABCDEF, device tree=C39Y5XABCDEF, MobileGestalt=C39Y5XABCDEF, "
    "SysCfg=C39Y5XABCDEF";

TEST(BasicChecks, OneChangeToTheBasePhone) {
  const CheckCase cases[] = {
      {"known model", [](RawData&) {}, "Model", {{"iPhone 11 (iPhone12,1)", Status::Pass, ""}}},
      {"unknown model uses the gestalt name",
       [](RawData& r) {
         r.Root["ProductType"] = "iPhone99,1";
         (*r.Gestalt)["ArtworkDeviceProductDescription"] = "iPhone Future";
       },
       "Model",
       {{"iPhone Future (iPhone99,1)", Status::Info, m.ModelNotInTable()}}},
      {"demo unit",
       [](RawData& r) { r.Root["ModelNumber"] = "3A123"; },
       "Unit type",
       {{"Demo unit · 3A123LL/A", Status::Fail, m.UnitDemoDetail()}}},
      {"lower-case m is retail",
       [](RawData& r) { r.Root["ModelNumber"] = "mwlt2"; },
       "Unit type",
       {{"Retail unit · mwlt2LL/A", Status::Pass, m.UnitRetailDetail()}}},
      {"no model number",
       [](RawData& r) { r.Root.erase("ModelNumber"); },
       "Unit type",
       {{"Unknown", Status::Unknown, "ModelNumber was not read"}}},
      {"unknown region",
       [](RawData& r) { r.Root["RegionInfo"] = "QQ/A"; },
       "Sales region",
       {{"QQ/A", Status::Info, m.RegionNotInTable()}}},
      {"ch/a is Chinese",
       [](RawData& r) {
         r.Root["RegionInfo"] = "ch/a";
         r.Domains["com.apple.mobile.software_behavior"]["ChinaBrick"] = true;
       },
       "Region consistency",
       {{"Consistent", Status::Pass, "RegionInfo=ch/a, ChinaBrick=true"}}},
      {"CH alone is not Chinese",
       [](RawData& r) {
         r.Root["RegionInfo"] = "CH";
         r.Domains["com.apple.mobile.software_behavior"]["ChinaBrick"] = true;
       },
       "Region consistency",
       {{"Inconsistent", Status::Warn, m.RegionChinaBrickMismatch("CH", "true")}}},
      {"no ChinaBrick, no consistency check", [](RawData&) {}, "Region consistency", {}},
      {"dev-fused chip",
       [](RawData& r) { r.Root["ProductionSOC"] = false; },
       "Production chip",
       {{m.ProductionChipNo(), Status::Fail, m.ProductionChipNoDetail()}}},
      {"ProductionSOC not a boolean",
       [](RawData& r) { r.Root["ProductionSOC"] = "true"; },
       "Production chip",
       {{"", Status::Unknown, "ProductionSOC was not read"}}},
      {"internal device",
       [](RawData& r) { r.Domains["com.apple.mobile.internal"]["IsInternal"] = true; },
       "Internal device",
       {{m.InternalApple(), Status::Fail, "com.apple.mobile.internal IsInternal = true"}}},
      {"beta build",
       [](RawData& r) { r.Root["BuildVersion"] = "22A5282m"; },
       "System version",
       {{"iOS 17.5 (22A5282m)", Status::Info, m.BetaBuildDetail()}}},
      {"no version",
       [](RawData& r) { r.Root.erase("ProductVersion"); },
       "System version",
       {{"", Status::Unknown, ""}}},
      {"internal release",
       [](RawData& r) { r.Root["ReleaseType"] = "NonUI"; },
       "Release type",
       {{"NonUI", Status::Fail, m.ReleaseInternalDetail("NonUI")}}},
      {"storage", [](RawData&) {}, "Storage", {{"128 GB (128.0 GB)", Status::Pass, ""}}},
      {"storage of 0",
       [](RawData& r) { r.Domains["com.apple.disk_usage"]["TotalDiskCapacity"] = 0; },
       "Storage",
       {{"", Status::Unknown, "TotalDiskCapacity was not read"}}},
  };
  expectChecks(cases);
}

TEST(IdentityChecks, OneChangeToTheBasePhone) {
  auto setSerialEverywhere = [](std::string serial) {
    return [serial](RawData& r) {
      r.Root["SerialNumber"] = serial;
      r.PlatformReg->clear();
      r.Gestalt->clear();
      r.SysCfg->erase("SrNm");
    };
  };
  const CheckCase cases[] = {
      {"decoded serial, sources agree",
       [](RawData&) {},
       "Serial number",
       {{"C39Y5XABCDEF", Status::Pass,
         m.JoinSentences(m.SerialLegacy12("week 5 of 2019"), kSerialSources)}}},
      {"undecodable 12-character serial",
       setSerialEverywhere("C39K0XABCDEF"),
       "Serial number",
       {{"C39K0XABCDEF", Status::Warn, m.SerialLegacy12Bad()}}},
      {"random serial",
       setSerialEverywhere("QX7N4F2K9J"),
       "Serial number",
       {{"QX7N4F2K9J", Status::Pass, m.SerialRandom()}}},
      {"odd length",
       setSerialEverywhere("ABC"),
       "Serial number",
       {{"ABC", Status::Warn, "A serial of 3 characters is not a usual Apple format"}}},
      // Lengths count characters: "É" is two bytes, so by bytes these would be 13 and 11.
      {"12 characters with a non-ASCII one",
       setSerialEverywhere("C39Y5XABCDEÉ"),
       "Serial number",
       {{"C39Y5XABCDEÉ", Status::Pass, m.SerialLegacy12("week 5 of 2019")}}},
      {"10 characters with a non-ASCII one",
       setSerialEverywhere("QX7N4F2K9É"),
       "Serial number",
       {{"QX7N4F2K9É", Status::Pass, m.SerialRandom()}}},
      {"odd length counted in characters",
       setSerialEverywhere("ÄBC"),
       "Serial number",
       {{"ÄBC", Status::Warn, "A serial of 3 characters is not a usual Apple format"}}},
      {"no serial",
       setSerialEverywhere(""),
       "Serial number",
       {{"", Status::Unknown, "SerialNumber was not read"}}},
      {"letter case does not matter",
       [](RawData& r) { (*r.SysCfg)["SrNm"] = bytes("c39y5xabcdef"); },
       "Serial number",
       {{"C39Y5XABCDEF", Status::Pass,
         m.JoinSentences(m.SerialLegacy12("week 5 of 2019"),
                         "lockdown=C39Y5XABCDEF, device tree=C39Y5XABCDEF, "
                         "MobileGestalt=C39Y5XABCDEF, SysCfg=c39y5xabcdef")}}},
      {"a rewritten serial makes the serial check fail",
       [](RawData& r) { (*r.SysCfg)["SrNm"] = bytes("C39Y5XZZZZZZ"); },
       "Serial number",
       {{"Inconsistent", Status::Fail,
         m.JoinSentences(m.SerialLegacy12("week 5 of 2019"),
                         m.JoinSentences("lockdown=C39Y5XABCDEF, device tree=C39Y5XABCDEF, "
                                         "MobileGestalt=C39Y5XABCDEF, SysCfg=C39Y5XZZZZZZ",
                                         m.SourcesDisagree()))}}},
      {"part number needs both halves in each source",
       [](RawData& r) { r.SysCfg->erase("Regn"); },
       "Model (part number)",
       {}},
      {"part number across sources",
       [](RawData& r) { (*r.SysCfg)["Mod#"] = bytes("MWLU2"); },
       "Model (part number)",
       {{"Inconsistent", Status::Fail,
         m.JoinSentences("lockdown=MWLT2LL/A, SysCfg=MWLU2LL/A", m.SourcesDisagree())}}},
      {"Wi-Fi address matches the factory record",
       [](RawData&) {},
       "Wi-Fi address",
       {{"Consistent", Status::Pass, ""}}},
      {"Wi-Fi address rewritten",
       [](RawData& r) { r.Root["WiFiAddress"] = "A4:C3:F0:12:34:57"; },
       "Wi-Fi address",
       {{"Inconsistent", Status::Warn,
         m.JoinSentences(m.FactoryValues("a4:c3:f0:12:34:56", "A4:C3:F0:12:34:57"),
                         m.AddressMismatchDetail())}}},
      {"Wi-Fi address without a factory record",
       [](RawData& r) { r.SysCfg->erase("WMac"); },
       "Wi-Fi address",
       {}},
      {"valid IMEI",
       [](RawData&) {},
       "IMEI",
       {{"490154203237518", Status::Pass, m.ImeiLuhnPassed()}}},
      {"wrong check digit",
       [](RawData& r) { r.Root["InternationalMobileEquipmentIdentity"] = "490154203237519"; },
       "IMEI",
       {{"490154203237519", Status::Fail, m.ImeiLuhnFailed()}}},
      {"14 digits",
       [](RawData& r) { r.Root["InternationalMobileEquipmentIdentity"] = "49015420323751"; },
       "IMEI",
       {{"49015420323751", Status::Fail, "An IMEI has 15 digits, this one 14"}}},
      {"15 characters, one not a digit nor ASCII",
       [](RawData& r) { r.Root["InternationalMobileEquipmentIdentity"] = "49015420323751É"; },
       "IMEI",
       {{"49015420323751É", Status::Fail, m.ImeiLuhnFailed()}}},
      {"14 characters in 15 bytes",
       [](RawData& r) { r.Root["InternationalMobileEquipmentIdentity"] = "4901542032375É"; },
       "IMEI",
       {{"4901542032375É", Status::Fail, "An IMEI has 15 digits, this one 14"}}},
      {"cellular without IMEI",
       [](RawData& r) { r.Root.erase("InternationalMobileEquipmentIdentity"); },
       "IMEI",
       {{"", Status::Warn, m.ImeiMissing()}}},
      {"second IMEI",
       [](RawData& r) { r.Root["InternationalMobileEquipmentIdentity2"] = "49015420323751A"; },
       "IMEI 2",
       {{"49015420323751A", Status::Fail, m.ImeiLuhnFailed()}}},
      {"no cellular, no IMEI check",
       [](RawData& r) { r.Root["TelephonyCapability"] = false; },
       "IMEI",
       {}},
  };
  expectChecks(cases);
}

TEST(IdentityChecks, ComparisonReadingsCarryTheFactoryAndCurrentValues) {
  const Report r = Analyze(basePhone(), analysisTime(), "en");
  const Check* serial = findCheck(r, "Serial number");
  ASSERT_NE(serial, nullptr);
  const std::string marked = markId(IdKind::Serial, "C39Y5XABCDEF");
  EXPECT_EQ(serial->Read, (Reading{marked, "", true}));
  EXPECT_EQ(serial->Factory, (Reading{marked, "", true}));
  const Check* part = findCheck(r, "Model (part number)");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->Factory, (Reading{"MWLT2LL/A", "", false}));
}

TEST(LuhnValid, DigitsOnlyAndTheCheckDigit) {
  EXPECT_TRUE(LuhnValid("490154203237518"));
  EXPECT_TRUE(LuhnValid("18"));
  EXPECT_FALSE(LuhnValid("490154203237517"));
  EXPECT_FALSE(LuhnValid("4901542032375a8"));
  EXPECT_FALSE(LuhnValid("0"));
  EXPECT_FALSE(LuhnValid(""));
}

TEST(UnitKindOf, OtherPrefixIsQuoted) {
  const auto kind = UnitKindOf("zA123", "en");
  EXPECT_EQ(kind.prefix, "Z");
  EXPECT_EQ(kind.status, Status::Info);
  EXPECT_EQ(kind.detail, m.UnitOtherDetail("Z"));
}

}  // namespace
}  // namespace velkaro::inspect
