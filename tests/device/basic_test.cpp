// ReadBasic: the values a phone gives without pairing, read on a short connection.
#include "device/basic.h"

#include "lockdown/client.h"
#include "usbmux/errors.h"
#include "with_phone.h"

namespace velkaro::device {
namespace {

using testing::kAnna;
using testing::kAnnaID;
using ReadBasicTest = testing::WithPhone;

// The request list is part of the contract: one GetValue for each field after QueryType, and no
// StartSession, since these values need no pairing.
TEST_F(ReadBasicTest, ReadsTheFourValues) {
  auto basic = ReadBasic(mux, kAnnaID, kAnna, "USB");
  ASSERT_TRUE(basic) << basic.error().text();
  EXPECT_EQ(basic->DeviceName, "Test iPhone");
  EXPECT_EQ(basic->ProductType, "iPhone14,5");
  EXPECT_EQ(basic->ProductVersion, "17.5");
  EXPECT_EQ(basic->DeviceClass, "iPhone");
  EXPECT_EQ(phone.requestNames(),
            (std::vector<std::string>{"QueryType", "GetValue", "GetValue", "GetValue", "GetValue"}))
      << "no session, so no StopSession";
}

TEST_F(ReadBasicTest, MissingValuesStayEmpty) {
  // Replaces the whole default domain, so two keys are absent while DeviceName is present as a
  // number. A value of the wrong type reads as empty, like a missing one, and does not fail the
  // call.
  phone.domains[""] = {{"ProductType", "iPhone10,1"}, {"DeviceName", 42}};
  auto basic = ReadBasic(mux, kAnnaID, kAnna, "USB");
  ASSERT_TRUE(basic) << basic.error().text();
  EXPECT_EQ(basic->ProductType, "iPhone10,1");
  EXPECT_EQ(basic->DeviceName, "");
  EXPECT_EQ(basic->ProductVersion, "");
  EXPECT_EQ(basic->DeviceClass, "");
}

TEST_F(ReadBasicTest, UnreachableLockdownIsAnError) {
  // With its lockdown port closed, the multiplexer refuses the connection.
  sim().stopServing(lockdown::kLockdownPort, testing::kBen);
  auto basic = ReadBasic(mux, testing::kBenID, testing::kBen, "USB");
  ASSERT_FALSE(basic);
  // The multiplexer's own result must still be found inside the returned error, so that a caller
  // can tell a refused connection from other failures by its code.
  const usbmux::ResultError* refused = as<usbmux::ResultError>(basic.error());
  ASSERT_NE(refused, nullptr) << basic.error().text();
  EXPECT_EQ(refused->Code, 3);
}

}  // namespace
}  // namespace velkaro::device
