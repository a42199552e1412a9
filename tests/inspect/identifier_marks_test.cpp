// Every identifier the analysis reads is marked where it is read, so each report form masks it
// wherever it is quoted, and words that happen to equal an identifier stay as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "../support/identifier_leaks.h"
#include "inspect/analysis/analyze.h"
#include "inspect/html/report_html.h"
#include "inspect/report/report_json.h"
#include "inspect/report/report_text.h"
#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using namespace testing;
using plistx::Dictionary;

// The base phone with every kind of identifier a phone reports, each in more than one place.
RawData phoneWithEveryIdentifier() {
  RawData r = basePhone();
  r.Root["UniqueDeviceID"] = r.UDID;
  r.Root["UniqueChipID"] = std::int64_t{7360716015329390};
  r.Root["MobileEquipmentIdentifier"] = "49015420323751";
  r.Root["InternationalMobileEquipmentIdentity2"] = "356938035643809";
  r.Root["MLBSerialNumber"] = "C0790451ABCDEFGH";
  r.Root["BasebandSerialNumber"] = Bytes{0x1c, 0x9d, 0x33, 0x41, 0x52, 0x60};
  r.Root["WirelessBoardSerialNumber"] = "WB12345678AB";
  r.Root["BluetoothAddress"] = "a4:c3:f0:98:76:54";
  r.Root["NonVolatileRAM"] =
      Dictionary{{"fm-activation-locked", "NO"}, {"fm-account-masked", "anna.person@example.com"}};
  r.Parts["camera"] = Dictionary{{"BackCameraModuleSerialNumString", "DNM9011BBBBB"},
                                 {"BackTeleCameraModuleSerialNumString", "DNT4411TELEPHOTO"},
                                 {"FrontIRCameraModuleSerialNumString", "FIR7782INFRARED"}};
  r.Parts["product"] = Dictionary{{"coverglass-serial-number", "CGL3344OWNPART+SUFFIX1"}};
  r.Parts["storage"] = Dictionary{{"Serial Number", "STOR5566778899"}};
  return r;
}

TEST(IdentifierMarks, MaskedFormsShowNoIdentifierAndPlainFormsNoMark) {
  const Report r = Analyze(phoneWithEveryIdentifier(), analysisTime(), "en");
  const auto ids = test_support::identifiersToHide(*JSON(r));
  // The table reaches each kind: its lockdown keys, the parts' own serials, the derived forms.
  for (std::string_view expected : {"7360716015329390", "1A26883F62E06E", "49015420323751",
                                    "98:76:54", "CGL3344OWNPART", "DNT4411TELEPHOTO"})
    EXPECT_NE(std::ranges::find(ids, expected), ids.end()) << expected;
  for (const char* lang : {"en", "de", "zh-Hans"}) {
    SCOPED_TRACE(lang);
    const Report shown = Analyze(phoneWithEveryIdentifier(), analysisTime(), lang);
    test_support::expectNoneShown(Text(shown, true), ids);
    test_support::expectNoneShown(HTML(shown, true), ids);
    test_support::expectNoneShown(Printable(shown, true).html, ids);
    test_support::expectNoneShown(Text(shown, false), {});
    test_support::expectNoneShown(HTML(shown, false), {});
    test_support::expectNoneShown(*JSON(shown), {});
  }
  EXPECT_NE(Text(r, false).find("CGL3344OWNPART"), std::string::npos);
  EXPECT_NE(Text(r, true).find("CGL***ART"), std::string::npos);
}

TEST(IdentifierMarks, AnIdentifierThatReadsAsAWordLeavesTheWordElsewhere) {
  RawData raw = basePhone();
  raw.Root["InternationalMobileEquipmentIdentity2"] = "On";
  raw.Root["WiFiAddress"] = "Fail";
  const Report r = Analyze(raw, analysisTime(), "en");
  const std::string shown = Text(r, false), masked = Text(r, true);
  // Every line that holds no identifier reads the same masked.
  std::size_t same = 0, lines = 0;
  std::istringstream a(shown), b(masked);
  for (std::string x, y; std::getline(a, x) && std::getline(b, y); ++lines) same += x == y;
  EXPECT_GT(same, lines * 3 / 4);
  for (std::string_view kept : {"Activation Lock: Off", "[Fail]", "[Pass]"})
    EXPECT_NE(masked.find(kept), std::string::npos) << kept;
  EXPECT_NE(masked.find("IMEI 2: ***"), std::string::npos);
  EXPECT_NE(masked.find("Wi-Fi address: ***"), std::string::npos);
}

TEST(IdentifierMarks, ControlCharactersInsideAnIdentifierAreMaskedWithIt) {
  RawData raw = basePhone();
  raw.Root["SerialNumber"] = "C39\tY5XSECRETDEF";
  const std::string masked = Text(Analyze(raw, analysisTime(), "en"), true);
  EXPECT_EQ(masked.find("SECRET"), std::string::npos);
  EXPECT_NE(masked.find("C39***DEF"), std::string::npos);
}

}  // namespace
}  // namespace velkaro::inspect
