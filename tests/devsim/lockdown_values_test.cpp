// The phones' values through the program's lockdown client: the basic values before pairing,
// everything else in a session, and refusals for what a phone does not have.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/basic.h"
#include "device/open.h"
#include "lockdown/client.h"
#include "lockdown/errors.h"
#include "plistx/plist.h"
#include "with_phones.h"

namespace velkaro::devsim {
namespace {

using testing::kAnna;
using testing::kBen;
using testing::kClara;
using LockdownValues = testing::WithPhones;

// Nothing is paired here, so these four values have to be readable from a phone that does not
// trust the host yet.
TEST_F(LockdownValues, ReadBasicNamesEveryPhone) {
  struct Case {
    testing::SamplePhone phone;
    device::Basic want;
  };
  const Case cases[] = {
      {kAnna, {"Anna's iPhone", "iPhone14,5", "17.5.1", "iPhone"}},
      {kBen, {"Ben's iPhone", "iPhone10,1", "16.7.8", "iPhone"}},
      {kClara, {"Clara's iPhone", "iPhone15,2", "17.4.1", "iPhone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phone.udid);
    auto basic = device::ReadBasic(mux, c.phone.deviceID, c.phone.udid, "USB");
    ASSERT_TRUE(basic) << basic.error().text();
    EXPECT_EQ(basic->DeviceName, c.want.DeviceName);
    EXPECT_EQ(basic->ProductType, c.want.ProductType);
    EXPECT_EQ(basic->ProductVersion, c.want.ProductVersion);
    EXPECT_EQ(basic->DeviceClass, c.want.DeviceClass);
  }
  // Anna's phone is also attached over the network, with its own DeviceID.
  auto network = device::ReadBasic(mux, 2, kAnna.udid, "Network");
  // The same UDID is reached through DeviceID 2, so the connection must follow the DeviceID and
  // not the UDID alone.
  ASSERT_TRUE(network) << network.error().text();
  EXPECT_EQ(network->DeviceName, "Anna's iPhone");
}

// Connect stops short of a session. What the phone holds back then looks the same as what it does
// not have.
TEST_F(LockdownValues, WithoutASessionOnlyTheBasicValues) {
  auto client = lockdown::Connect(mux, kAnna.deviceID, kAnna.udid, "USB");
  ASSERT_TRUE(client) << client.error().text();
  auto type = (*client)->QueryType();
  ASSERT_TRUE(type) << type.error().text();
  EXPECT_EQ(*type, "com.apple.mobile.lockdown");

  auto key = (*client)->GetValue("", "DevicePublicKey");
  ASSERT_TRUE(key) << key.error().text();
  // The value arrives as bytes, not as a string. The label is the one for a PKCS#1 key; a key in
  // the more general form would begin with "BEGIN PUBLIC KEY".
  EXPECT_THAT(std::string(asChars(*key->get<Bytes>())),
              ::testing::StartsWith("-----BEGIN RSA PUBLIC KEY-----"));
  auto root = (*client)->GetDomain("");
  ASSERT_TRUE(root) << root.error().text();
  // A listing leaves the hidden key out without an error, while asking for it by name below gives
  // ErrValueMissing.
  EXPECT_TRUE(root->contains("WiFiAddress"));
  EXPECT_FALSE(root->contains("SerialNumber"));
  // The first pair asks for one key in the root domain; the second names no key and so asks for
  // the domain as a whole.
  for (auto [domain, k] : {std::pair{"", "SerialNumber"}, std::pair{"com.apple.fmip", ""}}) {
    SCOPED_TRACE(std::string(domain) + k);
    auto hidden = (*client)->GetValue(domain, k);
    ASSERT_FALSE(hidden);
    EXPECT_TRUE(is(hidden.error(), lockdown::ErrValueMissing)) << hidden.error().text();
  }
  // A refused value is an ordinary reply, so the connection stays usable, unlike after an answer
  // that does not fit its request.
  EXPECT_FALSE((*client)->Broken());
  EXPECT_TRUE((*client)->Close());
}

// Pairs first, so that Open finds a record and can start a session. Then it reads by listing and
// by name, and finds that the two do not show the same set.
TEST_F(LockdownValues, InASessionEverythingTheFixtureHolds) {
  lockdown::Pairing state;
  pair(kBen, state);
  auto client = device::Open(mux, kBen.deviceID, kBen.udid, "USB");
  ASSERT_TRUE(client) << client.error().text();

  auto root = (*client)->GetDomain("");
  ASSERT_TRUE(root) << root.error().text();
  // The serial number is the contrast to the test without a session, where the listing lacks it.
  EXPECT_EQ(plistx::String(root->at("SerialNumber")), "F17VN0ABJC67");
  // Some values only come when asked for by name, as on a real phone.
  EXPECT_FALSE(root->contains("ProductionSOC"));

  struct Case {
    const char* domain;
    const char* key;
    std::optional<plistx::Value> want;  // nullopt: ErrValueMissing
  };
  // ProductionSOC is the key the listing above left out. The disk capacity, 64000000000, is beyond
  // the 32-bit limit of 4294967295, so a reader that cut numbers short would fail here. The
  // missing values cover an absent key in the root domain, an absent key in a domain that does
  // exist, and an absent domain.
  const Case cases[] = {
      {"", "ProductionSOC", plistx::Value(true)},
      {"", "InternationalMobileEquipmentIdentity", plistx::Value("353721080166139")},
      {"", "ReleaseType", std::nullopt},
      {"com.apple.mobile.battery", "BatteryCurrentCapacity", plistx::Value(54)},
      {"com.apple.disk_usage.factory", "TotalDiskCapacity",
       plistx::Value(std::int64_t{64000000000})},
      {"com.apple.fmip", "IsAssociated", plistx::Value(false)},
      {"com.apple.fmip", "NoSuchKey", std::nullopt},
      {"com.apple.xcode.developerdomain", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.domain) + " " + c.key);
    auto v = (*client)->GetValue(c.domain, c.key);
    if (!c.want) {
      ASSERT_FALSE(v);
      EXPECT_TRUE(is(v.error(), lockdown::ErrValueMissing)) << v.error().text();
    } else {
      ASSERT_TRUE(v) << v.error().text();
      // Compares values and not texts, so a number that came back as a string would not pass.
      EXPECT_EQ(*v, *c.want);
    }
  }
  auto battery = (*client)->GetDomain("com.apple.mobile.battery");
  ASSERT_TRUE(battery) << battery.error().text();
  EXPECT_EQ(battery->at("BatteryIsCharging"), plistx::Value(false));
  // Holds even after the three refusals in the loop.
  EXPECT_FALSE((*client)->Broken());
  EXPECT_TRUE((*client)->Close());
}

}  // namespace
}  // namespace velkaro::devsim
