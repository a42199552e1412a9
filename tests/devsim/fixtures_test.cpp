// Phone fixtures: the sample phones, and fixture files that must be refused with a reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "devsim/duration.h"
#include "devsim/harness.h"
#include "devsim/phone.h"
#include "plistx/plist.h"

namespace velkaro::devsim {
namespace {

using ::testing::HasSubstr;

TEST(Fixtures, SamplePhones) {
  auto phones = loadPhones(sampleFixtures() / "phones");
  ASSERT_TRUE(phones) << phones.error().text();
  ASSERT_EQ(phones->size(), 7u);  // the first three are checked closely below
  const Phone& anna = (*phones)[0];
  EXPECT_EQ(anna.udid, "00008110-001A2B3C4D5E801E");
  ASSERT_EQ(anna.links.size(), 2u);
  EXPECT_EQ(anna.links[0].connectionType, "USB");
  EXPECT_EQ(anna.links[1].connectionType, "Network");
  EXPECT_EQ((*phones)[1].udid.size(), 40u);
  EXPECT_TRUE(std::filesystem::exists(anna.folder / "phone.json"));

  // Who each phone is comes from its lockdown values.
  struct Want {
    const char* name;
    const char* productType;
    const char* productVersion;
  };
  const Want want[] = {{"Anna's iPhone", "iPhone14,5", "17.5.1"},
                       {"Ben's iPhone", "iPhone10,1", "16.7.8"},
                       {"Clara's iPhone", "iPhone15,2", "17.4.1"}};
  for (std::size_t i = 0; i < 3; ++i) {
    const Phone& p = (*phones)[i];
    SCOPED_TRACE(p.udid);
    EXPECT_EQ(p.name, want[i].name);
    EXPECT_EQ(p.productType, want[i].productType);
    EXPECT_EQ(p.productVersion, want[i].productVersion);
    ASSERT_NE(p.lockdown, nullptr);
    const plistx::Value* key = plistx::find(p.lockdown->root, "DevicePublicKey");
    ASSERT_NE(key, nullptr);
    EXPECT_THAT(std::string(asChars(*key->get<Bytes>())),
                ::testing::StartsWith("-----BEGIN RSA PUBLIC KEY-----"));
    // Every domain the collection run reads is there, but Ben's phone has no developer domain.
    EXPECT_EQ(p.lockdown->domains.size(), i == 1 ? 14u : 15u);
  }
  const LockdownFixture& clara = *(*phones)[2].lockdown;
  EXPECT_EQ(clara.pairing.text(), "locked:2,pending:3,trusted");
  EXPECT_TRUE(clara.escrowLocked);
  EXPECT_TRUE(clara.prohibitedServices.contains("com.apple.afc2"));
  EXPECT_FALSE((*phones)[0].lockdown->services.contains("com.apple.afc2"));
}

class BadFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("velkaro-fixture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void write(const std::string& phone, const std::string& json) {
    std::filesystem::create_directories(dir / phone);
    std::ofstream(dir / phone / "phone.json") << json;
  }
  std::filesystem::path dir;
};

TEST_F(BadFixture, Refusals) {
  struct Case {
    const char* name;
    const char* json;
    const char* wantError;
  };
  const Case cases[] = {
      {"not JSON", "{", "phone.json"},
      {"no udid", R"({"connections": [{"deviceId": 1}]})", "udid"},
      {"no connections", R"({"udid": "A", "connections": []})", "no connections"},
      {"DeviceID zero", R"({"udid": "A", "connections": [{"deviceId": 0}]})", "positive"},
      {"wrong kind", R"({"udid": 5, "connections": [{"deviceId": 1}]})", "phone.json"},
      {"bad event",
       R"({"udid": "A", "connections": [{"deviceId": 1,
           "schedule": [{"at": "1s", "event": "reboot"}]}]})",
       "reboot"},
      {"bad time",
       R"({"udid": "A", "connections": [{"deviceId": 1,
           "schedule": [{"at": "soon", "event": "detach"}]}]})",
       "soon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    write("p", c.json);
    auto phones = loadPhones(dir);
    ASSERT_FALSE(phones);
    EXPECT_THAT(phones.error().text(), HasSubstr(c.wantError));
  }
}

TEST_F(BadFixture, DeviceIDsAreUnique) {
  write("a", R"({"udid": "A", "connections": [{"deviceId": 1}]})");
  write("b", R"({"udid": "B", "connections": [{"deviceId": 1}]})");
  auto phones = loadPhones(dir);
  ASSERT_FALSE(phones);
  EXPECT_THAT(phones.error().text(), HasSubstr("DeviceID 1 is used twice"));
}

TEST_F(BadFixture, LockdownRefusals) {
  const auto anna = sampleFixtures() / "phones" / "anna-iphone-13";
  const std::string lockdown = R"({"udid": "00008110-001A2B3C4D5E801E",
                                   "connections": [{"deviceId": 1}])";
  struct Case {
    const char* name;
    std::string json;
    std::vector<std::pair<std::string, std::string>> files;  // written into lockdown/
    const char* wantError;
  };
  const Case cases[] = {
      {"name disagrees", lockdown + R"(, "name": "Bob's iPhone"})", {}, "DeviceName"},
      {"other udid", R"({"udid": "X", "connections": [{"deviceId": 1}]})", {}, "UniqueDeviceID"},
      {"bad pairing script",
       lockdown + R"(, "lockdown": {"pairing": "trusted:x"}})",
       {},
       "trusted:x"},
      {"prohibiting a service not offered",
       lockdown + R"(, "lockdown": {"prohibitedServices": ["com.apple.afc2"]}})",
       {},
       "com.apple.afc2"},
      {"public key written out",
       lockdown + "}",
       {{"root-by-key.plist",
         R"(<?xml version="1.0"?><plist><dict><key>DevicePublicKey</key><data></data>)"
         R"(</dict></plist>)"}},
       "DevicePublicKey"},
      {"no key", lockdown + "}", {{"device-key.pem", "not a key"}}, "device-key.pem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "p");
    std::filesystem::copy(anna / "lockdown", dir / "p" / "lockdown");
    for (const auto& [file, text] : c.files) std::ofstream(dir / "p" / "lockdown" / file) << text;
    write("p", c.json);
    auto phones = loadPhones(dir);
    ASSERT_FALSE(phones);
    EXPECT_THAT(phones.error().text(), HasSubstr(c.wantError));
  }
  std::filesystem::remove_all(dir);
  write("p", lockdown + R"(, "lockdown": {}})");
  auto phones = loadPhones(dir);
  ASSERT_FALSE(phones);
  EXPECT_THAT(phones.error().text(), HasSubstr("no lockdown folder"));
}

TEST(Duration, Texts) {
  using std::chrono::microseconds;
  struct Case {
    const char* text;
    long long wantMicros;  // -1: refused
  };
  const Case cases[] = {
      {"2ms", 2000},
      {"1.5s", 1'500'000},
      {"250us", 250},
      {"1m", 60'000'000},
      {"0s", 0},
      {"", -1},
      {"2", -1},
      {"ms", -1},
      {"-1s", -1},
      {"2h", 7'200'000'000},
      {"95d", 8'208'000'000'000},
      {"2y", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto d = parseDuration(c.text);
    if (c.wantMicros < 0) {
      EXPECT_FALSE(d);
    } else {
      ASSERT_TRUE(d) << d.error().text();
      EXPECT_EQ(d->count(), c.wantMicros);
    }
  }
}

}  // namespace
}  // namespace velkaro::devsim
