// StartSession: the request, the refusals that mean "pair again", and the switch to TLS with the
// device certificate checked against the record's root.
#include <gtest/gtest.h>

#include <thread>

#include "client_pipe.h"
#include "fake_lockdown.h"
#include "lockdown/errors.h"
#include "plistx/plist.h"

namespace velkaro::lockdown {
namespace {

using testing::ClientPipe;
using testing::FakeLockdown;
using testing::pairing;
using testing::textAt;

// Each case runs on one thread: the reply is put in the stream before StartSession is called,
// since the call waits for an answer that nobody else would send. The request is read back from
// the device end afterwards. InvalidHostID and InvalidPairRecord are expected to end in the same
// text and the same kind, while PasswordProtected keeps its own code in the text and isn't of that
// kind.
TEST(StartSession, RequestAndRefusals) {
  struct Case {
    const char* name;
    plistx::Dictionary reply;
    const char* wantText;  // empty: success
    bool wantRejected;
  };
  const Case cases[] = {
      {"plain session", {{"SessionID", "S-1"}, {"EnableSessionSSL", false}}, "", false},
      {"no TLS flag", {{"SessionID", "S-1"}}, "", false},
      {"InvalidHostID",
       {{"Error", "InvalidHostID"}},
       "lockdown: pair record rejected by device (InvalidHostID)",
       true},
      {"InvalidPairRecord",
       {{"Error", "InvalidPairRecord"}},
       "lockdown: pair record rejected by device (InvalidHostID)",
       true},
      {"other refusal",
       {{"Error", "PasswordProtected"}},
       "lockdown StartSession: PasswordProtected",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClientPipe p;
    p.reply(c.reply);
    auto started = p.client->StartSession(pairing().record);
    auto sent = p.request();
    EXPECT_EQ(textAt(sent, "Request"), "StartSession");
    EXPECT_EQ(textAt(sent, "ProtocolVersion"), "2");
    EXPECT_EQ(textAt(sent, "HostID"), pairing().record.HostID);
    EXPECT_EQ(textAt(sent, "SystemBUID"), pairing().record.SystemBUID);
    // An empty wantText marks a success. Both reply forms without TLS, flag false and flag absent,
    // have to leave the session open in plain text.
    if (*c.wantText == '\0') {
      ASSERT_TRUE(started) << started.error().text();
      EXPECT_EQ(p.client->SessionID(), "S-1");
      EXPECT_FALSE(p.client->InTLS());
    } else {
      ASSERT_FALSE(started);
      EXPECT_EQ(started.error().text(), c.wantText);
      EXPECT_EQ(is(started.error(), ErrPairRecordRejected), c.wantRejected);
      EXPECT_EQ(p.client->SessionID(), "");
    }
  }
}

// Runs the fake phone on its own thread. The thread is declared last so that it is destroyed, and
// so joined, first, while pipe and phone still exist. serve ends when the stream fails or closes,
// which is why the tests close the client before they join.
struct Served {
  ClientPipe pipe;
  FakeLockdown phone;
  std::jthread thread;
  Served() {
    thread = std::jthread([this] { phone.serve(*pipe.device); });
  }
};

TEST(StartSession, SwitchesToTLSWhenTheDeviceAsks) {
  Served s;
  // Without this the phone would answer InvalidHostID. Adding the host while serve is already
  // running is allowed, since knowHost takes the phone's lock.
  s.phone.knowHost(pairing().record);
  auto started = s.pipe.client->StartSession(pairing().record);
  ASSERT_TRUE(started) << started.error().text();
  EXPECT_TRUE(s.pipe.client->InTLS());

  auto name = s.pipe.client->GetValue("", "DeviceName");
  ASSERT_TRUE(name) << name.error().text();
  EXPECT_EQ(plistx::String(*name), "Test iPhone");
  EXPECT_TRUE(s.pipe.client->Close());
  // Joining first makes sure that the StopSession sent by Close has been recorded before the names
  // are compared.
  s.thread.join();
  EXPECT_EQ(s.phone.requestNames(),
            (std::vector<std::string>{"StartSession", "GetValue", "StopSession"}));
  EXPECT_TRUE(s.phone.problems().empty()) << s.phone.problems().front();
}

TEST(StartSession, RefusesDeviceCertificateFromAnotherRoot) {
  Served s;
  // The phone answers with a certificate that another host's root issued for its key.
  usbmux::PairRecord phoneSide = pairing().record;
  // Just the issuer differs: both pairings certify the same phone key, so the phone can still set
  // up its TLS side with this certificate.
  phoneSide.DeviceCertificate = testing::strangerPairing().certs.device;
  s.phone.knowHost(phoneSide);

  auto started = s.pipe.client->StartSession(pairing().record);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().text(),
            "lockdown session TLS: device certificate refused: certificate is not signed by the "
            "pair record's root");
  // The failed handshake leaves the client broken: QueryType fails, yet Close still succeeds.
  // problems() isn't checked here because the phone notes the failed handshake there itself.
  EXPECT_TRUE(s.pipe.client->Broken());
  EXPECT_FALSE(s.pipe.client->QueryType());
  EXPECT_TRUE(s.pipe.client->Close());
  s.thread.join();
  EXPECT_EQ(s.phone.requestNames(), std::vector<std::string>{"StartSession"})
      << "nothing is sent after a failed handshake";
}

}  // namespace
}  // namespace velkaro::lockdown
