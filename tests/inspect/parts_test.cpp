#include "inspect/analysis/parts.h"

#include <gtest/gtest.h>

#include "inspect/analysis/analyze.h"
#include "inspect/report/mask.h"
#include "locales/messages.h"
#include "phone_fixture.h"
#include "services/errors.h"

namespace velkaro::inspect {
namespace {

using namespace testing;
using plistx::Dictionary;

// Built without the catalogue: formatting waits until a test runs, after static set-up.
const locales::Messages m{"en"};
const std::string kBatteryTitle = "Battery vs. factory record";
const std::string kCameraTitle = "Rear wide camera vs. factory record";
const std::string kPanelTitle = "Display panel vs. factory record";
const std::string kFingerprintTitle = "Fingerprint sensor vs. factory record";

TEST(FactoryChecks, OneChangeToTheBasePhone) {
  const CheckCase cases[] = {
      {"same battery",
       [](RawData&) {},
       kBatteryTitle,
       {{"Consistent", Status::Pass,
         m.JoinSentences(m.FactorySame(m.SerialWithDate("F5D8451ABCDE", "2018-11-05")),
                         m.FactoryMatchDetail())}}},
      {"letter case does not matter",
       [](RawData& r) { (*r.BatteryReg)["Serial"] = "f5d8451abcde"; },
       kBatteryTitle,
       {{"Consistent", Status::Pass,
         m.JoinSentences(m.FactorySame("f5d8451abcde"), m.FactoryMatchDetail())}}},
      {"panel cut at + and matched as a screen",
       [](RawData& r) {
         (*r.SysCfg)["LCM#"] = bytes("ABC123+XYZ");
         r.Parts["product"] = Dictionary{{"raw-panel-serial-number", "abc123+QRS"}};
       },
       kPanelTitle,
       {{"Consistent", Status::Info,
         m.JoinSentences(m.FactorySame("abc123"), m.FactoryScreenMatchDetail())}}},
      {"placeholder current serial is not read",
       [](RawData& r) { r.Parts["camera"]["BackCameraModuleSerialNumString"] = "XXXXXXXXXXXX"; },
       kCameraTitle,
       {{"", Status::Unknown,
         m.FactoryCurrentUnread(m.SerialWithDate("DNM9011AAAAA", "2018-12-31"))}}},
      {"different camera",
       [](RawData& r) { r.Parts["camera"]["BackCameraModuleSerialNumString"] = "DNM9011BBBBB"; },
       kCameraTitle,
       {{"Inconsistent", Status::Warn,
         m.JoinSentences(m.FactoryValues(m.SerialWithDate("DNM9011AAAAA", "2018-12-31"),
                                         m.SerialWithDate("DNM9011BBBBB", "2018-12-31")),
                         m.FactoryMismatchDetail())}}},
      {"no Batt, no battery comparison",
       [](RawData& r) { r.SysCfg->erase("Batt"); },
       kBatteryTitle,
       {}},
      {"Batt outside the block is shown as not read",
       [](RawData& r) {
         r.SysCfg->erase("Batt");
         r.SysCfgUnread = {"Batt"};
       },
       kBatteryTitle,
       {{"", Status::Unknown, m.WithNote(m.FactoryUnread(), "Batt")}}},
      {"19-byte NSrN is skipped",
       [](RawData& r) { (*r.SysCfg)["NSrN"] = Bytes(19, 1); },
       kFingerprintTitle,
       {}},
      {"fingerprint serial from NSrN words",
       [](RawData& r) {
         Bytes nsrn = {0, 0, 0, 0};
         for (std::uint8_t i = 0; i < 16; ++i) nsrn.push_back(i);
         (*r.SysCfg)["NSrN"] = nsrn;
         r.Parts["touchid"] = Dictionary{{"SerialNumber", "03020100070605040b0a09080f0e0d0c"}};
       },
       kFingerprintTitle,
       {{"Consistent", Status::Pass,
         m.JoinSentences(m.FactorySame("03020100070605040b0a09080f0e0d0c"),
                         m.FactoryMatchDetail())}}},
      {"block unparsable",
       [](RawData& r) {
         r.SysCfg.reset();
         r.SysCfgErr = Error("syscfg: not a syscfg block");
       },
       "Factory record of parts",
       {{"", Status::Unknown, m.WithNote(m.FactoryUnread(), "syscfg: not a syscfg block")}}},
      {"gestalt answered without a block",
       [](RawData& r) { r.SysCfg.reset(); },
       "Factory record of parts",
       {{"", Status::Unknown, m.FactoryUnread()}}},
      {"gestalt disabled",
       [](RawData& r) {
         r.SysCfg.reset();
         r.Gestalt.reset();
         r.GestaltErr = Error::wrap("mobilegestalt", services::ErrGestaltDisabled);
       },
       "Factory record of parts",
       {}},
      {"diagnostics never ran",
       [](RawData& r) {
         r.SysCfg.reset();
         r.Gestalt.reset();
       },
       "Factory record of parts",
       {}},
  };
  expectChecks(cases);
}

TEST(FactoryChecks, ReadingsCarryDatesAndAreMarkedAsPartSerials) {
  const Report r = Analyze(basePhone(), analysisTime(), "en");
  const Check* c = findCheck(r, kBatteryTitle);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Short, "Battery");
  const std::string marked = markId(IdKind::PartSerial, "F5D8451ABCDE");
  EXPECT_EQ(c->Factory, (Reading{marked, "2018-11-05", true}));
  EXPECT_EQ(c->Read, (Reading{marked, "2018-11-05", true}));
}

TEST(BiometricChecks, OneChangeToTheBasePhone) {
  auto model = [](const char* type) {
    return [type](RawData& r) {
      r.Root["ProductType"] = type;
      r.Parts.erase("pearl");
    };
  };
  const CheckCase cases[] = {
      {"Face ID passes with FDR",
       [](RawData&) {},
       "Face ID self test",
       {{"Passed", Status::Pass,
         m.JoinList("ApplePearlSEPDriver PearlSelfTestResult = 0", m.FaceIDFDRPassed())}}},
      {"FDR false whatever the self test says",
       [](RawData& r) { r.Parts["pearl"]["FDRValidated"] = false; },
       "Face ID self test",
       {{m.FaceIDFDRFailed(), Status::Warn, m.FaceIDFDRFailedDetail()}}},
      {"self test code",
       [](RawData& r) {
         r.Parts["pearl"] = Dictionary{{"PearlSelfTestResult", 5.7}};
       },
       "Face ID self test",
       {{m.FaceIDFailed(5), Status::Info,
         m.FaceIDFailedDetail("ApplePearlSEPDriver PearlSelfTestResult", 5)}}},
      {"iPhone X without self test",
       model("iPhone10,3"),
       "Face ID self test",
       {{"", Status::Unknown, m.FaceIDUnread()}}},
      {"iPhone 8 has no Face ID", model("iPhone10,1"), "Face ID self test", {}},
      {"SE 2 without fingerprint records",
       model("iPhone12,8"),
       "Touch ID",
       {{m.TouchIDMissing(), Status::Warn, m.TouchIDMissingDetail()}}},
      {"SE 2 without any part records",
       [](RawData& r) {
         r.Root["ProductType"] = "iPhone12,8";
         r.Parts.clear();
       },
       "Touch ID",
       {{"", Status::Unknown, m.PartsUnread()}}},
      {"self test OK with factory calibration",
       [](RawData& r) {
         r.Parts["mesa"] = Dictionary{{"MesaSelfTest", "OK"}};
         r.Parts["mesadriver"] = Dictionary{{"MesaCalBlobSource", "FDR"}};
       },
       "Touch ID",
       {{m.TouchIDSelfTestPassed(), Status::Pass,
         m.JoinSentences("MesaSelfTest = OK", m.TouchIDCalibrationFDR())}}},
      {"sensor found without serial or source",
       [](RawData& r) {
         r.Parts["mesadriver"] = Dictionary{{"Other", 1}};
       },
       "Touch ID",
       {{m.TouchIDFound(), Status::Info,
         m.JoinSentences(
             m.JoinList(m.TouchIDNoSerial(), m.TouchIDCalibrationOther(m.ValueNotReported())),
             m.TouchIDUnsure())}}},
      {"Face ID model gets no Touch ID check", [](RawData&) {}, "Touch ID", {}},
  };
  expectChecks(cases);
}

TEST(PartDatesCheck, OneChangeToTheBasePhone) {
  auto olderParts = [](RawData& r) {
    r.SysCfg.reset();
    r.Parts["product"] = Dictionary{{"coverglass-serial-number", "FNM8011AAAAA+XYZ"},
                                    {"raw-panel-serial-number", "GHJ8021BBBBB+1"}};
  };
  const CheckCase cases[] = {
      {"factory record read, nothing newer", [](RawData&) {}, "Parts' manufacture dates", {}},
      {"three older parts", olderParts, "Parts' manufacture dates",
       {{m.PartsNotNewer(), Status::Pass, m.PartsNotNewerDetail(3, "2019-02-03")}}},
      {"a newer camera",
       [](RawData& r) { r.Parts["camera"]["BackCameraModuleSerialNumString"] = "DNM9301AAAAA"; },
       "Parts' manufacture dates",
       {{m.PartsNewer(1), Status::Warn,
         m.JoinSentences(
             m.JoinSentences(m.DeviceMadeOn("2019-02-03"),
                             m.LabelValue("Rear wide camera",
                                          m.SerialWithDate("DNM9301AAAAA", "2019-07-22"))),
             m.PartsNewerDetail())}}},
      {"ambiguous device date",
       [&](RawData& r) {
         olderParts(r);
         r.Root["ProductType"] = "iPhone99,1";
         r.Root["SerialNumber"] = "C39H1XABCDEF";
       },
       "Parts' manufacture dates", {}},
  };
  expectChecks(cases);
}

TEST(PartSerial, TextDataAndPlaceholders) {
  const Dictionary record{{"text", "  ABC123 "},
                          {"data", Bytes{0x01, 0xab, 0xff}},
                          {"cstring", Bytes{'A', 'B', 0, 0}},
                          {"xs", "xxxx"},
                          {"zeros", "0000"},
                          {"fs", "FFff"},
                          {"number", 12}};
  EXPECT_EQ(partSerial(&record, "text"), "ABC123");
  EXPECT_EQ(partSerial(&record, "data"), "01abff");
  EXPECT_EQ(partSerial(&record, "cstring"), "AB");
  EXPECT_EQ(partSerial(&record, "xs"), "");
  EXPECT_EQ(partSerial(&record, "zeros"), "");
  EXPECT_EQ(partSerial(&record, "fs"), "");
  EXPECT_EQ(partSerial(&record, "number"), "");
  EXPECT_EQ(partSerial(nullptr, "text"), "");
}

TEST(PartsSection, RowsInOrderAndFaceIDCamerasOnlyOnFaceIDModels) {
  RawData raw = basePhone();
  raw.Parts["camera"] = Dictionary{{"FrontIRCameraModuleSerialNumString", "IR1"},
                                   {"BackCameraModuleSerialNumString", "BK1"},
                                   {"OddSerialNumString", "OD1"}};
  raw.Parts["product"] =
      Dictionary{{"coverglass-serial-number", "CG1+X"}, {"raw-panel-serial-number", "PN1+Y"}};
  raw.Parts["touch"] = Dictionary{{"Multitouch ID", std::int64_t{-1}}};
  auto battery = parseBattery(raw);
  auto fieldsOf = [](const Section& s) {
    std::vector<std::string> out;
    for (const Field& f : s.Fields) out.push_back(f.Label + "=" + plain(f.Value));
    return out;
  };
  auto face = partsSection("en", raw, battery, "iPhone12,1");
  ASSERT_TRUE(face);
  EXPECT_EQ(fieldsOf(*face),
            (std::vector<std::string>{
                "Rear wide camera=BK1", "Face ID infrared camera=IR1", "OddSerialNumString=OD1",
                "Cover glass=CG1", "Display panel record=PN1+Y",
                "Touch module ID=18446744073709551615", "Battery=F5D8451ABCDE"}));
  auto touch = partsSection("en", raw, battery, "iPhone12,8");
  ASSERT_TRUE(touch);
  EXPECT_EQ(touch->Fields.size(), face->Fields.size() - 1);
  EXPECT_FALSE(partsSection("en", RawData{}, std::nullopt, "iPhone12,1"));
}

}  // namespace
}  // namespace velkaro::inspect
