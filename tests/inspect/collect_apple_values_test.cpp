// Values as real phones write them, read through lockdown and the diagnostics relay: control
// characters left raw inside strings by Apple's XML writer, and a signed battery current that
// IOKit keeps in an unsigned field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "collect_sim.h"
#include "inspect/analysis/analyze.h"
#include "inspect/collect/collect.h"
#include "inspect/record/error_text.h"
#include "inspect/report/report_json.h"
#include "locales/messages.h"
#include "plistx/plist.h"

namespace velkaro::inspect {
namespace {

// Replaces the one occurrence of `from` in a fixture file.
void edit(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  std::stringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  std::string s = text.str();
  const auto at = s.find(from);
  ASSERT_NE(at, std::string::npos) << file << " lacks " << from;
  s.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary) << s;
}

// A real discharge of 966 mA, as an IORegistry dump of AppleSmartBattery shows it.
constexpr const char* kDischarge = "18446744073709550650";

class AppleValues : public testing::WithSampleFixtures {
 protected:
  void SetUp() override {
    fixtures = std::filesystem::temp_directory_path() /
               ("velkaro-apple-values-" + std::to_string(::getpid()));
    const auto phone = fixtures / "phones" / "anna-iphone-13";
    std::filesystem::create_directories(phone.parent_path());
    std::filesystem::copy(devsim::sampleFixtures() / "phones" / "anna-iphone-13", phone,
                          std::filesystem::copy_options::recursive);
    // Raw, as Apple writes them: XML 1.0 allows neither these bytes nor references to them.
    edit(phone / "lockdown" / "root.plist", "<string>Anna's iPhone</string>",
         "<string>Anna\x01's \x1biPhone</string>");
    const auto battery = phone / "diagnostics" / "ioregistry" / "IOService" / "20-battery.plist";
    edit(battery, "<string>bq40z651</string>", "<string>bq40\x01z651\x1b</string>");
    edit(battery, "<key>InstantAmperage</key>\n\t<integer>812</integer>",
         std::string("<key>InstantAmperage</key>\n\t<integer>") + kDischarge + "</integer>");
    edit(battery, "<key>IsCharging</key>\n\t<true/>", "<key>IsCharging</key>\n\t<false/>");
    startOn(fixtures);
  }
  void TearDown() override {
    WithSampleFixtures::TearDown();
    std::filesystem::remove_all(fixtures);
  }
  std::filesystem::path fixtures;
};

TEST_F(AppleValues, ControlCharactersAndUnsignedCurrentReadAsThePhoneMeantThem) {
  pair(testing::kAnna);
  auto record = CollectInfo(opener(testing::kAnna));
  ASSERT_TRUE(record) << record.error().text();
  ASSERT_TRUE(record->Errors.empty()) << ErrorText("en", record->Errors[0].error());

  EXPECT_EQ(plistx::String(record->Root.at("DeviceName")), "Anna\x01's \x1biPhone");
  ASSERT_TRUE(record->BatteryReg);
  EXPECT_EQ(plistx::String(record->BatteryReg->at("DeviceName")), "bq40\x01z651\x1b");
  EXPECT_EQ(plistx::Int(record->BatteryReg->at("InstantAmperage")), -966);

  const Report report = Analyze(*record, std::chrono::system_clock::now(), "en");
  ASSERT_TRUE(report.Battery);
  EXPECT_EQ(report.Battery->AmperageMA, -966) << "not the Amperage fallback of 790";
  EXPECT_FALSE(report.Battery->IsCharging);
  // The battery dialog's "Current" row.
  EXPECT_EQ(locales::In("en").ValueMA(report.Battery->AmperageMA), "-966 mA");

  auto json = JSON(report);
  ASSERT_TRUE(json) << json.error().text();
  EXPECT_NE(json->find(R"("AmperageMA": -966)"), std::string::npos);
  EXPECT_NE(json->find(R"(Anna\u0001's \u001biPhone)"), std::string::npos);
}

}  // namespace
}  // namespace velkaro::inspect
