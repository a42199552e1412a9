// Pairing with the simulated phones through the program's device package: a locked phone that
// asks to pair is followed through locked, pending and trusted, and a session opens afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/open.h"
#include "device/pair.h"
#include "lockdown/errors.h"
#include "usbmux/pair_record.h"
#include "with_phones.h"

namespace velkaro::devsim {
namespace {

using testing::kClara;
using LockdownPairing = testing::WithPhones;

TEST_F(LockdownPairing, LockedUntrustedPhoneThroughLockedPendingTrusted) {
  // Untrusted at first: no record, so Open asks for pairing.
  auto before = device::Open(mux, kClara.deviceID, kClara.udid, "USB");
  ASSERT_FALSE(before);
  EXPECT_TRUE(is(before.error(), device::ErrNotTrusted)) << before.error().text();

  // The fixture's script: locked for two attempts, pending for three, then trusted.
  const ErrorKind* want[] = {&lockdown::ErrPasswordProtected, &lockdown::ErrPasswordProtected,
                             &lockdown::ErrPairingPending, &lockdown::ErrPairingPending,
                             &lockdown::ErrPairingPending};
  lockdown::Pairing state;
  for (const ErrorKind* kind : want) {
    auto attempt = device::Pair(mux, kClara.deviceID, kClara.udid, "USB", &state);
    ASSERT_FALSE(attempt);
    EXPECT_TRUE(is(attempt.error(), *kind)) << attempt.error().text();
  }
  auto paired = device::Pair(mux, kClara.deviceID, kClara.udid, "USB", &state);
  ASSERT_TRUE(paired) << paired.error().text();

  // Every attempt introduced the same host, which the phone now trusts.
  EXPECT_THAT(lockdownOf(kClara).pairingAttempts(),
              ::testing::ElementsAre(state.hostID, state.hostID, state.hostID, state.hostID,
                                     state.hostID, state.hostID));
  EXPECT_TRUE(lockdownOf(kClara).trusts(state.hostID));

  // The record is in the simulated service's store, with the escrow bag the phone gave.
  auto stored = sim().pairs().read(kClara.udid);
  ASSERT_TRUE(stored);
  auto record = usbmux::decodePairRecord(*stored);
  ASSERT_TRUE(record) << record.error().text();
  EXPECT_EQ(record->HostID, state.hostID);
  EXPECT_EQ(record->SystemBUID, sim().pairs().buid().value());
  EXPECT_EQ(record->DeviceCertificate, state.certs->device);
  EXPECT_FALSE(record->EscrowBag.empty());
  EXPECT_EQ(record->WiFiMACAddress, "3c:06:30:d1:58:7a");

  auto client = device::Open(mux, kClara.deviceID, kClara.udid, "USB");
  ASSERT_TRUE(client) << client.error().text();
  EXPECT_TRUE((*client)->InTLS());
  EXPECT_FALSE((*client)->SessionID().empty());
  auto serial = (*client)->GetValue("", "SerialNumber");
  ASSERT_TRUE(serial) << serial.error().text();
  EXPECT_EQ(*serial, plistx::Value("QW4C7RK3NV"));
  EXPECT_TRUE((*client)->Close());
}

TEST_F(LockdownPairing, DeniedPairingStaysDenied) {
  lockdownOf(kClara).setPairingScript(PairingScript::parse("pending,denied").value());
  lockdown::Pairing state;
  const ErrorKind* want[] = {&lockdown::ErrPairingPending, &lockdown::ErrUserDenied,
                             &lockdown::ErrUserDenied};
  for (const ErrorKind* kind : want) {
    auto attempt = device::Pair(mux, kClara.deviceID, kClara.udid, "USB", &state);
    ASSERT_FALSE(attempt);
    EXPECT_TRUE(is(attempt.error(), *kind)) << attempt.error().text();
  }
  EXPECT_FALSE(lockdownOf(kClara).trusts(state.hostID));
  EXPECT_FALSE(sim().pairs().read(kClara.udid));
}

}  // namespace
}  // namespace velkaro::devsim
