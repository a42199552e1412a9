// The window's words for device values, errors and the report's title, in each language.
#include <gtest/gtest.h>

#include "gui/present/device_value.h"
#include "gui/present/report/error_page.h"
#include "gui/present/text.h"
#include "lockdown/errors.h"

namespace velkaro::gui::present {
namespace {

TEST(DeviceValue, KnownDeviceWordsAndTableValuesInTheLanguage) {
  struct Case {
    const char* lang;
    std::string label, value;
    ShownValue want;
  } cases[] = {
      {"de", "Aktivierung", "Activated", {"Aktiviert", "Activated"}},
      {"zh-Hans", "激活状态", "Activated", {"已激活", "Activated"}},
      {"de", "Basisband-Status", "BBInfoAvailable", {"Verfügbar", "BBInfoAvailable"}},
      {"de", "SIM-Status", "Ready", {"Bereit", "Ready"}},
      {"de", "SIM-Fach", "InsertedSIM", {"SIM-Karte eingelegt", "InsertedSIM"}},
      {"en", "SIM tray", "NotSupported", {"No SIM tray", "NotSupported"}},
      // A word with no known meaning is shown as the phone sent it.
      {"de", "SIM-Fach", "SomethingNew", {"SomethingNew", ""}},
      // The same word under another label is not translated.
      {"de", "Gerätename", "Ready", {"Ready", ""}},
      {"de", "Erschienen", "9/16/2022", {"16.09.2022", ""}},
      {"en", "Released", "9/16/2022", {"Sep 16, 2022", ""}},
      {"zh-Hans", "发布日期", "9/16/2022", {"2022年9月16日", ""}},
      {"de", "Erschienen", "2022年9月16日", {"2022年9月16日", ""}},
      {"de", "Display", "6.1 inches · 1179 x 2556", {"6,1 Zoll · 1179 x 2556", ""}},
      {"en", "Screen", "6.1 inches · 1179 x 2556", {"6.1 inches · 1179 x 2556", ""}},
      {"de", "Prozessor", "A17 Pro Hexa · 3.78GHz", {"A17 Pro Hexa · 3,78 GHz", ""}},
      {"zh-Hans", "处理器", "A15 · 3.2GHz", {"A15 · 3.20 GHz", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.label + " " + c.value);
    EXPECT_EQ(deviceValue(c.lang, c.label, c.value), c.want);
  }
}

TEST(DeviceValue, OnlyWholeDatesAreRewritten) {
  EXPECT_EQ(tableDate("de", "13/40/2022"), "");
  EXPECT_EQ(tableDate("de", "9/16/22"), "");
  EXPECT_EQ(tableDate("de", "x9/16/2022"), "");
}

TEST(ErrorPage, TitleSaysWhatWentWrongWithWhichPhone) {
  const Error denied = Error::wrap("pair", lockdown::ErrUserDenied);
  const Error dropped = Error::wrap("read header", ErrUnexpectedEOF);
  const Error other("lockdown: InvalidService");
  struct Case {
    const char* name;
    const Error& err;
    bool connected;
    std::string want;
  } cases[] = {
      {"refused", denied, false, "Emil's iPhone does not trust this computer"},
      {"cable pulled", dropped, true, "Lost the connection to Emil's iPhone"},
      {"before the first read", other, false, "Could not connect to Emil's iPhone"},
      {"during an inspection", other, true, "Inspection of Emil's iPhone not finished"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorTitle("en", c.err, "Emil's iPhone", c.connected), c.want);
  }
  EXPECT_EQ(errorTitle("de", dropped, "Emils iPhone", true), "Verbindung zu Emils iPhone verloren");
}

TEST(ErrorPage, UsbmuxdHintNamesOnlyTheSystemsOwnSoftware) {
  for (const char* lang : {"en", "de", "zh-Hans"}) {
    SCOPED_TRACE(lang);
    const std::string linux = muxHint(lang, Platform::Linux);
    const std::string windows = muxHint(lang, Platform::Windows);
    EXPECT_NE(linux.find("systemctl start usbmuxd"), std::string::npos);
    EXPECT_EQ(linux.find("iTunes"), std::string::npos);
    EXPECT_NE(windows.find("iTunes"), std::string::npos);
    EXPECT_EQ(windows.find("systemctl"), std::string::npos);
  }
  EXPECT_EQ(thisPlatform(), Platform::Linux);
}

TEST(ReportTitle, NamesThePhoneWithItsModelBeside) {
  inspect::Summary s;
  s.Marketing = "iPhone 11";
  s.Capacity = "64 GB";
  EXPECT_EQ(reportTitle(s), (TitleLines{"iPhone 11 · 64 GB", ""}));
  s.DeviceName = "Emil's iPhone";
  EXPECT_EQ(reportTitle(s), (TitleLines{"Emil's iPhone", "iPhone 11 · 64 GB"}));
}

}  // namespace
}  // namespace velkaro::gui::present
