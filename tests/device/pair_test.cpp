// Pairing a phone: the identity made once and reused across attempts, the refusals that make
// the caller wait or stop, the stored record, and a session with it afterwards.
#include "device/pair.h"

#include "device/open.h"
#include "lockdown/errors.h"
#include "lockdown/openssl_util.h"
#include "plistx/plist.h"
#include "streams.h"
#include "with_phone.h"

namespace velkaro::device {
namespace {

using lockdown::Pairing;
using testing::kAnna;
using testing::kAnnaID;
using PairTest = testing::WithPhone;

// The "PairRecord" of each Pair request the phone received.
std::vector<plistx::Dictionary> sentRecords(const lockdown::testing::FakeLockdown& phone) {
  // Requests without a PairRecord dictionary are skipped, so the size of the result counts the
  // Pair requests that carried one.
  std::vector<plistx::Dictionary> out;
  for (const auto& r : phone.requests()) {
    auto it = r.find("PairRecord");
    if (it != r.end() && plistx::Dict(it->second)) out.push_back(*plistx::Dict(it->second));
  }
  return out;
}

// One state goes through three calls of Pair, as when a user first unlocks the phone and then
// answers its question. Only the third call may store a record.
TEST_F(PairTest, LockedThenPendingThenTrusted) {
  // The phone turns down one attempt as locked, then one as pending, and accepts the next.
  phone.lockedAttempts = 1;
  phone.pendingAttempts = 1;
  phone.escrowBag = Bytes{0xE5, 0xC0, 0xBA, 0x60};
  // The fields are the port, whether the service uses TLS, whether it needs the escrow bag, and an
  // error name, here none.
  phone.services["com.apple.mobile.diagnostics_relay"] = {49400, false, true, ""};
  Pairing state;

  auto first = Pair(mux, kAnnaID, kAnna, "USB", &state);
  ASSERT_FALSE(first);
  EXPECT_TRUE(is(first.error(), lockdown::ErrPasswordProtected)) << first.error().text();
  EXPECT_EQ(first.error().text(), "pairing: the device is locked");
  // Pair fills the state before the phone refuses, so even a failed attempt leaves an identity to
  // reuse. Later lines dereference it, hence the ASSERT.
  ASSERT_NE(state.certs, nullptr) << "the first attempt makes the identity";
  // This copies the pointer, so the later comparisons ask for the same object, not merely for
  // equal certificates.
  const auto identity = state.certs;
  const std::string hostID = state.hostID;
  EXPECT_EQ(state.devicePub, lockdown::testing::phoneKey().publicPKCS1PEM);
  // The BUID belongs to the multiplexer, so it is compared with a fresh read from there.
  EXPECT_EQ(state.buid, usbmux::Dial(mux).value()->ReadBUID().value());

  auto second = Pair(mux, kAnnaID, kAnna, "USB", &state);
  ASSERT_FALSE(second);
  EXPECT_TRUE(is(second.error(), lockdown::ErrPairingPending)) << second.error().text();
  EXPECT_EQ(state.certs, identity) << "later attempts reuse the identity";
  EXPECT_EQ(state.hostID, hostID);

  auto third = Pair(mux, kAnnaID, kAnna, "USB", &state);
  ASSERT_TRUE(third) << third.error().text();
  EXPECT_EQ(state.certs, identity);
  EXPECT_EQ(phone.pairingsAccepted(), 1);

  // Every attempt sent the same identity.
  auto sent = sentRecords(phone);
  // Stops here on a wrong count, since the lines below index up to sent[2].
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], sent[1]);
  EXPECT_EQ(sent[1], sent[2]);
  EXPECT_EQ(lockdown::testing::textAt(sent[0], "HostID"), hostID);

  // The multiplexer keeps the record, and it opens a session in TLS.
  auto stored = usbmux::Dial(mux).value()->ReadPairRecord(kAnna);
  ASSERT_TRUE(stored) << stored.error().text();
  EXPECT_EQ(stored->HostID, hostID);
  EXPECT_EQ(stored->SystemBUID, state.buid);
  EXPECT_EQ(stored->HostCertificate, identity->host);
  EXPECT_EQ(stored->HostPrivateKey, identity->hostKey);
  EXPECT_EQ(stored->DeviceCertificate, identity->device);
  EXPECT_EQ(stored->RootCertificate, identity->root);
  EXPECT_EQ(stored->RootPrivateKey, identity->rootKey);
  // The escrow bag and the Wi-Fi address come from the phone, unlike the keys and certificates
  // above, which come from the state.
  EXPECT_EQ(stored->EscrowBag, phone.escrowBag);
  EXPECT_EQ(stored->WiFiMACAddress, "a4:c3:f0:12:34:56");

  // Open does not get the state, so this succeeds only if the stored record is complete enough by
  // itself.
  auto client = Open(mux, kAnnaID, kAnna, "USB");
  ASSERT_TRUE(client) << client.error().text();
  EXPECT_TRUE((*client)->InTLS());
  EXPECT_TRUE((*client)->GetValue("", "DeviceName"));
  // A service that stays closed until the phone sees the escrow bag it gave when pairing.
  auto service = (*client)->StartService("com.apple.mobile.diagnostics_relay");
  ASSERT_TRUE(service) << service.error().text();
  EXPECT_EQ(service->port, 49400);
  EXPECT_TRUE((*client)->Close());
}

TEST_F(PairTest, NewDeviceKeyGetsNewIdentity) {
  phone.lockedAttempts = 1;
  Pairing state;
  // This attempt has to fail: it leaves an identity made for the first device key in the state,
  // with no pairing finished.
  ASSERT_FALSE(Pair(mux, kAnnaID, kAnna, "USB", &state));
  const auto before = state.certs;
  const std::string hostID = state.hostID;

  phone.useKey(lockdown::testing::otherPhoneKey());  // the phone was restored meanwhile
  auto paired = Pair(mux, kAnnaID, kAnna, "USB", &state);
  ASSERT_TRUE(paired) << paired.error().text();
  // An identity is tied to the device key it was made for. With another key nothing is carried
  // over: the host ID, the certificates and even the root are new.
  EXPECT_NE(state.hostID, hostID);
  EXPECT_NE(state.certs, before);
  EXPECT_NE(state.certs->root, before->root);
  EXPECT_EQ(state.devicePub, lockdown::testing::otherPhoneKey().publicPKCS1PEM);
}

TEST_F(PairTest, Outcomes) {
  struct Case {
    const char* name;
    std::function<void(lockdown::testing::FakeLockdown&)> setup;
    const char* wantText;  // empty: paired
    const ErrorKind* wantKind;
    bool wantStored;
  };
  // A case with wantKind null checks the wording alone. The escrow bag and the Wi-Fi address are
  // optional, but a missing or malformed public key ends the pairing before anything is stored.
  const Case cases[] = {
      {"denied", [](auto& p) { p.deniesPairing = true; },
       "pairing: the user chose not to trust this computer", &lockdown::ErrUserDenied, false},
      {"no escrow bag", [](auto&) {}, "", nullptr, true},
      {"no Wi-Fi address", [](auto& p) { p.domains[""].erase("WiFiAddress"); }, "", nullptr, true},
      {"no public key", [](auto& p) { p.domains[""].erase("DevicePublicKey"); },
       "read DevicePublicKey: lockdown: value missing", nullptr, false},
      {"public key as text",
       [](auto& p) {
         // The same PEM text as the real key, but held as a string. The type is refused although
         // the content would parse.
         p.domains[""]["DevicePublicKey"] =
             std::string(asChars(lockdown::testing::phoneKey().publicPKCS1PEM));
       },
       "DevicePublicKey is not data", nullptr, false},
      {"public key of no kind",
       [](auto& p) {
         // The right type this time, four bytes of data, but with no PEM in them.
         p.domains[""]["DevicePublicKey"] = Bytes{'n', 'o', 'p', 'e'};
       },
       "DevicePublicKey is not PEM", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a new phone and starts without a stored record; otherwise a record from an
    // earlier case could satisfy or spoil the wantStored check.
    lockdown::testing::FakeLockdown& fresh = newPhone();
    c.setup(fresh);
    (void)harness->sim().pairs().remove(kAnna);

    Pairing state;
    auto paired = Pair(mux, kAnnaID, kAnna, "USB", &state);
    if (*c.wantText == '\0') {
      EXPECT_TRUE(paired) << paired.error().text();
    } else {
      // A failure here leaves the whole test, so the remaining cases would not run.
      ASSERT_FALSE(paired);
      EXPECT_EQ(paired.error().text(), c.wantText);
      if (c.wantKind) {
        EXPECT_TRUE(is(paired.error(), *c.wantKind));
      }
    }
    auto stored = usbmux::Dial(mux).value()->ReadPairRecord(kAnna);
    // A record must exist exactly when the pairing succeeded; a refused one leaves none behind.
    EXPECT_EQ(stored.has_value(), c.wantStored);
    if (stored) {
      EXPECT_TRUE(stored->EscrowBag.empty());
      // The std::string makes this compare the text of the names, not their addresses.
      EXPECT_EQ(stored->WiFiMACAddress,
                c.name == std::string("no Wi-Fi address") ? "" : "a4:c3:f0:12:34:56");
    }
  }
}

TEST_F(PairTest, RecordThatCannotBeStoredIsAnError) {
  // The multiplexer takes no record under a name that cannot be a file name.
  Pairing state;
  // The device number is a real one, so the pairing itself goes through and only the last step,
  // saving under this name, fails.
  auto paired = Pair(mux, kAnnaID, "../escape", "USB", &state);
  ASSERT_FALSE(paired);
  EXPECT_TRUE(paired.error().text().starts_with("save pair record: ")) << paired.error().text();
  (void)sim().takeProtocolErrors();
}

}  // namespace
}  // namespace velkaro::device
