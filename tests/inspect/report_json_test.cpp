#include "inspect/report/report_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

#include "phone_fixture.h"

namespace velkaro::inspect {
namespace {

using nlohmann::ordered_json;

std::vector<std::string> keys(const ordered_json& object) {
  std::vector<std::string> out;
  for (const auto& [key, value] : object.items()) out.push_back(key);
  return out;
}

Report sample() {
  setenv("TZ", "UTC", 1);
  tzset();
  Report r;
  r.Lang = "de";
  r.Time = testing::day(2024, 3, 17) + std::chrono::hours(14) + std::chrono::milliseconds(1500);
  r.UDID = "00008110-000A";
  r.Summary.Marketing = "iPhone 13";
  r.Checks = {{.Category = "Akku",
               .Title = "Zustand",
               .Value = "78%",
               .Status = Status::Warn,
               .Detail = "a > b & c"},
              {.Category = "Akku", .Title = "Zyklen", .Status = Status::Unknown},
              {.Category = "Akku", .Title = "Quelle", .Status = Status(7)}};
  Battery& b = r.Battery.emplace();
  b.Present = true;
  b.HealthPercent = 78.4;
  b.TemperatureC = 30.0;
  b.Made = testing::day(2021, 8, 2);
  b.LogFile = "x.ips";
  r.Apps = {{"org.coolstar.SileoStore", "Sileo", "2.5", "User", "Jailbreak-Werkzeug Sileo"}};
  r.AppCount = 212;
  r.Profiles = {{"com.example.mdm", "MDM", "Example <GmbH>", true}};
  r.Raw = {{"lockdown", {{"SerialNumber", "ABC"}}}};
  return r;
}

TEST(ReportJSON, MembersInTheirOrderWithTheirTypes) {
  const auto doc = JSON(sample());
  ASSERT_TRUE(doc) << doc.error().text();
  const auto j = ordered_json::parse(*doc);
  EXPECT_EQ(keys(j),
            (std::vector<std::string>{"Lang", "Time", "UDID", "Summary", "Sections", "Battery",
                                      "Apps", "AppCount", "Profiles", "Panics", "PanicUnread",
                                      "Manual", "Errors", "Raw", "Checks", "Verdict"}));
  EXPECT_EQ(keys(j["Summary"]),
            (std::vector<std::string>{"DeviceName", "Marketing", "ProductType", "Capacity", "Color",
                                      "ColorName", "ColorHex", "IOS", "Region", "ModelNumber",
                                      "Serial", "IMEI"}));
  const auto battery = keys(j["Battery"]);
  ASSERT_EQ(battery.size(), 37u);
  EXPECT_EQ(battery.front(), "Present");
  EXPECT_EQ(battery[14], "Made");
  EXPECT_EQ(battery.back(), "LogNote");
  EXPECT_EQ(keys(j["Checks"][0]), (std::vector<std::string>{"Category", "Title", "Value", "Status",
                                                            "StatusText", "Detail"}));
  EXPECT_EQ(keys(j["Apps"][0]),
            (std::vector<std::string>{"BundleID", "Name", "Version", "Type", "Reason"}));
  EXPECT_EQ(keys(j["Profiles"][0]),
            (std::vector<std::string>{"Identifier", "Name", "Organization", "MDM"}));
  EXPECT_EQ(keys(j["Raw"][0]["Items"][0]), (std::vector<std::string>{"Label", "Value"}));

  EXPECT_EQ(j["Time"], "2024-03-17T14:00:01.5Z");
  EXPECT_EQ(j["Battery"]["Made"], "2021-08-02T00:00:00Z");
  EXPECT_EQ(j["Battery"]["LogDate"], "0001-01-01T00:00:00Z");
  EXPECT_TRUE(j["Profiles"][0]["MDM"].is_boolean());
  EXPECT_EQ(j["AppCount"], 212);
  EXPECT_TRUE(j["Sections"].is_null());
  EXPECT_TRUE(j["Manual"].is_null());
  EXPECT_TRUE(j["Errors"].is_null());
  EXPECT_EQ(j["Checks"][0]["Status"], "warn");
  EXPECT_EQ(j["Checks"][1]["Status"], "unknown");
  EXPECT_EQ(j["Checks"][1]["StatusText"], "Unbekannt");
  EXPECT_EQ(j["Checks"][2]["Status"], "unknown");
  EXPECT_EQ(j["Checks"][2]["StatusText"], "Unbekannt");
  EXPECT_EQ(j["Verdict"], sample().Verdict().Text);
}

TEST(ReportJSON, TextLayoutEscapesAndNumbers) {
  const std::string doc = JSON(sample()).value();
  EXPECT_TRUE(doc.starts_with("{\n  \"Lang\": \"de\",\n  \"Time\": "));
  EXPECT_TRUE(doc.ends_with("\n}"));
  EXPECT_NE(doc.find(R"("Detail": "a \u003e b \u0026 c")"), std::string::npos);
  EXPECT_NE(doc.find(R"("Organization": "Example \u003cGmbH\u003e")"), std::string::npos);
  EXPECT_NE(doc.find(R"("HealthPercent": 78.4,)"), std::string::npos);
  EXPECT_NE(doc.find(R"("TemperatureC": 30,)"), std::string::npos);
  EXPECT_NE(doc.find("\n  \"Battery\": {\n    \"Present\": true,\n"), std::string::npos);
  EXPECT_NE(doc.find("\n  \"Sections\": null,\n"), std::string::npos);
  EXPECT_NE(doc.find("\"Items\": [\n        {\n          \"Label\": \"SerialNumber\",\n"),
            std::string::npos);
}

TEST(ReportJSON, AbsentBatteryAndEmptyReport) {
  Report r;
  r.Lang = "en";
  const auto j = ordered_json::parse(JSON(r).value());
  EXPECT_TRUE(j["Battery"].is_null());
  EXPECT_TRUE(j["Checks"].is_null());
  EXPECT_TRUE(j["Raw"].is_null());
  EXPECT_EQ(j["UDID"], "");
  EXPECT_EQ(j["Verdict"], "No problems found");
}

TEST(ReportJSON, ANonFiniteBatteryFigureFails) {
  Report r = sample();
  r.Battery->TemperatureC = std::nan("");
  EXPECT_FALSE(JSON(r));
}

}  // namespace
}  // namespace velkaro::inspect
