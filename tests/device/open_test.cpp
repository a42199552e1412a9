// Open: pair record from the multiplexer, lockdown, and a session in TLS; the answers that mean
// "pair first"; and the device certificate check on the way.
#include "device/open.h"

#include "lockdown/errors.h"
#include "plistx/plist.h"
#include "with_phone.h"

namespace velkaro::device {
namespace {

using lockdown::testing::pairing;
using lockdown::testing::strangerPairing;
using testing::kAnna;
using testing::kAnnaID;
using OpenTest = testing::WithPhone;

TEST_F(OpenTest, OpensSessionInTLS) {
  storeRecord(pairing().record);
  phone.knowHost(pairing().record);
  auto client = Open(mux, kAnnaID, kAnna, "USB");
  ASSERT_TRUE(client) << client.error().text();
  EXPECT_TRUE((*client)->InTLS());
  EXPECT_EQ((*client)->Device(), (usbmux::Device{kAnnaID, kAnna, "USB"}));

  auto version = (*client)->GetValue("", "ProductVersion");
  ASSERT_TRUE(version) << version.error().text();
  EXPECT_EQ(plistx::String(*version), "17.5");
  EXPECT_TRUE((*client)->Close());
  EXPECT_EQ(phone.requestNames(),
            (std::vector<std::string>{"QueryType", "StartSession", "GetValue", "StopSession"}));
}

TEST_F(OpenTest, WithoutRecordTheDeviceIsNotContacted) {
  auto client = Open(mux, kAnnaID, kAnna, "USB");
  ASSERT_FALSE(client);
  EXPECT_TRUE(is(client.error(), ErrNotTrusted));
  EXPECT_EQ(client.error().text(), "the device does not trust this computer");
  EXPECT_TRUE(phone.requests().empty());
}

TEST_F(OpenTest, RecordTheDeviceForgotMeansNotTrusted) {
  storeRecord(pairing().record);  // the phone was erased since: it knows no host
  auto client = Open(mux, kAnnaID, kAnna, "USB");
  ASSERT_FALSE(client);
  EXPECT_TRUE(is(client.error(), ErrNotTrusted)) << client.error().text();
  EXPECT_EQ(phone.requestNames(), (std::vector<std::string>{"QueryType", "StartSession"}));
}

TEST_F(OpenTest, RefusesDeviceCertificateTheRootDidNotIssue) {
  storeRecord(pairing().record);
  usbmux::PairRecord impostor = pairing().record;
  impostor.DeviceCertificate = strangerPairing().certs.device;
  phone.knowHost(impostor);

  auto client = Open(mux, kAnnaID, kAnna, "USB");
  ASSERT_FALSE(client);
  EXPECT_FALSE(is(client.error(), ErrNotTrusted));
  EXPECT_EQ(client.error().text(),
            "start session: lockdown session TLS: device certificate refused: certificate is not "
            "signed by the pair record's root");
  // The phone's server side sees the refusal as a failed handshake; that is expected here.
  harness.reset();
  auto problems = phone.takeProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(problems[0].starts_with("session handshake: ")) << problems[0];
}

}  // namespace
}  // namespace velkaro::device
