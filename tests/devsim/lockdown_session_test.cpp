// Sessions and services of the simulated phones through the program's clients: the TLS session
// and its certificate check, hosts the phone does not know, service starts with their refusals
// and the escrow bag, and a phone that answers badly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "device/open.h"
#include "lockdown/client.h"
#include "lockdown/errors.h"
#include "usbmux/conn.h"
#include "usbmux/errors.h"
#include "with_phones.h"

namespace velkaro::devsim {
namespace {

using ::testing::HasSubstr;
using testing::kAnna;
using testing::kBen;
using testing::kClara;

// Adds two shortcuts to the phones: the stored pair record, for tests that drive the lockdown
// client themselves, and an opened client, for tests that start from a working session.
class LockdownSession : public testing::WithPhones {
 protected:
  // The record Open would use, straight from the simulated service's store.
  usbmux::PairRecord storedRecord(const testing::SamplePhone& p) {
    return usbmux::decodePairRecord(sim().pairs().read(p.udid).value()).value();
  }
  // Returns null on failure after recording it. ASSERT macros cannot be used in a function that
  // returns a value, so callers must stop on null themselves before using the client.
  std::unique_ptr<lockdown::Client> open(const testing::SamplePhone& p) {
    auto client = device::Open(mux, p.deviceID, p.udid, "USB");
    EXPECT_TRUE(client) << client.error().text();
    return client ? std::move(*client) : nullptr;
  }
};

// Pairs honestly first and sets the fault afterwards, so the record holds the true certificates
// and the phone's later answer is what fails to match.
TEST_F(LockdownSession, PhoneWithAnotherCertificateIsRefused) {
  lockdown::Pairing state;
  pair(kAnna, state);
  lockdownOf(kAnna).setFault(Fault::WrongDeviceCertificate);
  auto refused = device::Open(mux, kAnna.deviceID, kAnna.udid, "USB");
  ASSERT_FALSE(refused);
  // A wrong certificate must not look like a missing pairing, or a caller would offer to pair with
  // the phone that showed it.
  EXPECT_FALSE(is(refused.error(), device::ErrNotTrusted));
  EXPECT_THAT(refused.error().text(),
              HasSubstr("start session: lockdown session TLS: device certificate refused: "));
  EXPECT_THAT(refused.error().text(), HasSubstr("not signed by the pair record's root"));

  // The same record opens a session once the phone shows the certificate from pairing.
  lockdownOf(kAnna).setFault(Fault::None);
  auto client = open(kAnna);
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->InTLS());
  EXPECT_TRUE(client->Close());
}

// The host still has its record while the phone has dropped the host, so the refusal has to come
// from the phone.
TEST_F(LockdownSession, HostThePhoneForgotIsNotTrusted) {
  lockdown::Pairing state;
  pair(kAnna, state);
  lockdownOf(kAnna).forgetHosts();

  auto opened = device::Open(mux, kAnna.deviceID, kAnna.udid, "USB");
  ASSERT_FALSE(opened);
  EXPECT_TRUE(is(opened.error(), device::ErrNotTrusted)) << opened.error().text();

  // Repeats the refusal one layer lower. Connect opens no session, so StartSession shows the
  // lockdown error itself, where device::Open gives ErrNotTrusted.
  auto client = lockdown::Connect(mux, kAnna.deviceID, kAnna.udid, "USB").value();
  auto session = client->StartSession(storedRecord(kAnna));
  ASSERT_FALSE(session);
  EXPECT_TRUE(is(session.error(), lockdown::ErrPairRecordRejected)) << session.error().text();
  EXPECT_TRUE(client->Close());
}

TEST_F(LockdownSession, EscrowLockedUntilTheBagIsSent) {
  // The default script is just "trusted", so it replaces the fixture's locked and pending steps
  // and the first attempt succeeds.
  lockdownOf(kClara).setPairingScript(PairingScript());
  lockdown::Pairing state;
  pair(kClara, state);

  // The program's client answers EscrowLocked with the bag from its record.
  auto client = open(kClara);
  ASSERT_NE(client, nullptr);
  auto started = client->StartService("com.apple.mobile.diagnostics_relay");
  ASSERT_TRUE(started) << started.error().text();
  EXPECT_EQ(started->name, "com.apple.mobile.diagnostics_relay");
  // 49152 is where the dynamic port range begins.
  EXPECT_GE(started->port, 49152);
  EXPECT_TRUE(started->tls);
  EXPECT_TRUE(client->Close());

  // Without a bag in the record the refusal comes back as it is.
  usbmux::PairRecord bagless = storedRecord(kClara);
  // Clears the bag in this copy; the simulated store keeps the full record.
  bagless.EscrowBag.clear();
  auto plain = lockdown::Connect(mux, kClara.deviceID, kClara.udid, "USB").value();
  // The session opens without the bag. It is the start of the service that needs it.
  ASSERT_TRUE(plain->StartSession(bagless));
  auto locked = plain->StartService("com.apple.mobile.diagnostics_relay");
  ASSERT_FALSE(locked);
  EXPECT_EQ(lockdown::deviceCode(locked.error()), "EscrowLocked") << locked.error().text();
  EXPECT_TRUE(plain->Close());
}

// The same service name gets three answers: Anna's phone does not know it, Clara's prohibits it
// and Ben's starts it. Both refusals are the same kind of error, and the code in brackets keeps
// them apart.
TEST_F(LockdownSession, ServiceRefusalsNameServiceAndReason) {
  lockdownOf(kClara).setPairingScript(PairingScript());
  lockdown::Pairing annaState, benState, claraState;
  pair(kAnna, annaState);
  pair(kBen, benState);
  pair(kClara, claraState);
  struct Case {
    testing::SamplePhone phone;
    const char* service;
    const char* wantError;  // empty: started
  };
  const Case cases[] = {
      {kAnna, "com.apple.afc2", "lockdown: service not allowed: com.apple.afc2 (InvalidService)"},
      {kClara, "com.apple.afc2",
       "lockdown: service not allowed: com.apple.afc2 (ServiceProhibited)"},
      {kBen, "com.apple.afc2", ""},
      {kAnna, "com.apple.mobile.installation_proxy", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phone.udid) + " " + c.service);
    auto client = open(c.phone);
    ASSERT_NE(client, nullptr);
    auto started = client->StartService(c.service);
    if (*c.wantError) {
      ASSERT_FALSE(started);
      EXPECT_TRUE(is(started.error(), lockdown::ErrServiceNotAllowed));
      // Compares the whole text, not a part of it, because the service and the phone's code must
      // both appear in it.
      EXPECT_EQ(started.error().text(), c.wantError);
    } else {
      ASSERT_TRUE(started) << started.error().text();
      // Neither of the two services started here asks for TLS, unlike diagnostics_relay on Clara's
      // phone.
      EXPECT_FALSE(started->tls);
    }
    // A refusal leaves the session usable.
    EXPECT_TRUE(client->GetValue("", "DeviceName"));
    EXPECT_TRUE(client->Close());
  }
}

TEST_F(LockdownSession, StartedServiceTakesOneConnectionInTLSWhenItAsks) {
  sim().provideService("com.apple.mobile.diagnostics_relay", [](const Phone&, Stream& s) {
    std::array<std::uint8_t, 4> ping{};
    if (s.readFull(ping)) (void)s.writeAll(ping);
  });
  lockdownOf(kClara).setPairingScript(PairingScript());
  lockdown::Pairing state;
  pair(kClara, state);
  auto client = open(kClara);
  ASSERT_NE(client, nullptr);
  auto started = client->StartService("com.apple.mobile.diagnostics_relay");
  ASSERT_TRUE(started) << started.error().text();
  // Takes the whole start reply, because the port and the TLS flag are both needed to reach the
  // service.
  auto stream = client->DialService(*started);
  ASSERT_TRUE(stream) << stream.error().text();
  ASSERT_TRUE((*stream)->writeAll(asBytes("ping")));
  std::array<std::uint8_t, 4> echo{};
  ASSERT_TRUE((*stream)->readFull(echo));
  EXPECT_EQ(asChars(echo), "ping");

  // The first connection has used up the started port, so a second one gets result 3, the same
  // number as for a port that nobody serves.
  auto again = usbmux::ConnectPort(mux, kClara.deviceID, started->port);
  ASSERT_FALSE(again);
  // The typed error is needed to read the number; the null check comes first because as() gives
  // null for an error of another type.
  const auto* refused = as<usbmux::ResultError>(again.error());
  ASSERT_NE(refused, nullptr) << again.error().text();
  EXPECT_EQ(refused->Code, 3);
  EXPECT_TRUE(client->Close());
}

// Each fault is switched on after pairing and covers both opening the session and reading one
// value. Whichever step fails, the error must say what went wrong.
TEST_F(LockdownSession, BadlyAnsweringPhoneGivesClearErrors) {
  lockdown::Pairing state;
  pair(kAnna, state);
  struct Case {
    const char* name;
    Fault fault;
    const char* wantText;
    // Null where the text alone is checked.
    const ErrorKind* wantKind;
  };
  const Case cases[] = {
      {"garbage instead of TLS", Fault::NotTLS, "start session: lockdown session TLS: ", nullptr},
      {"reply about another key", Fault::OtherKeyEcho,
       "lockdown: connection unusable after an earlier error: asked Key \"SerialNumber\", got "
       "\"DeviceName\"",
       &lockdown::ErrConnectionUnusable},
      {"reply cut short", Fault::DropMidReply, "", &ErrUnexpectedEOF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lockdownOf(kAnna).setFault(c.fault);
    auto client = device::Open(mux, kAnna.deviceID, kAnna.udid, "USB");
    // A fault can strike in Open, as NotTLS does, or not until GetValue. Both outcomes are folded
    // into one Result so that the checks below serve either.
    Result<plistx::Value> value = client ? (*client)->GetValue("", "SerialNumber")
                                         : Result<plistx::Value>(fail(client.error()));
    // Cleared before the assertions, since a failed one leaves the test at once.
    lockdownOf(kAnna).setFault(Fault::None);
    ASSERT_FALSE(value);
    EXPECT_THAT(value.error().text(), HasSubstr(c.wantText));
    if (c.wantKind) {
      EXPECT_TRUE(is(value.error(), *c.wantKind)) << value.error().text();
    }
    if (client) {
      // A client that did open must count as broken after the bad answer, because its stream can
      // no longer be matched to requests. The result of closing it is therefore ignored.
      EXPECT_TRUE((*client)->Broken());
      (void)(*client)->Close();
    }
  }
}

}  // namespace
}  // namespace velkaro::devsim
