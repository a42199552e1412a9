// Services started from a session and reached through the multiplexer, plain and in TLS.
#include <thread>

#include "device/open.h"
#include "lockdown/certificate_check.h"
#include "lockdown/errors.h"
#include "lockdown/tls_stream.h"
#include "streams.h"
#include "with_phone.h"

namespace velkaro::device {
namespace {

using lockdown::testing::pairing;
using lockdown::testing::strangerPairing;
using testing::kAnna;
using testing::kAnnaID;

constexpr std::uint16_t kPlainPort = 49300;
constexpr std::uint16_t kTLSPort = 49301;

// Sends back each piece as it arrives, which may be less than the peer wrote at once. It ends when
// a read or a write fails.
void echo(Stream& s) {
  std::array<std::uint8_t, 4096> buf;
  for (;;) {
    auto n = s.readSome(buf);
    if (!n || !s.writeAll(ByteView(buf.data(), *n))) return;
  }
}

class ServiceTest : public testing::WithPhone {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the rest works on its phone and simulator. The record
    // must then go to both sides: stored for the host and known to the phone, or Open reports that
    // the device is not trusted.
    WithPhone::SetUp();
    storeRecord(pairing().record);
    phone.knowHost(pairing().record);
    // These entries are only what lockdown announces. The servePort calls below do the answering,
    // so the ports must agree.
    phone.services["com.example.plain"] = {kPlainPort, false, false, ""};
    phone.services["com.example.secure"] = {kTLSPort, true, false, ""};
    sim().servePort(
        kPlainPort, [](const devsim::Phone&, Stream& s) { echo(s); }, kAnna);
    sim().servePort(
        kTLSPort,
        [this](const devsim::Phone&, Stream& s) {
          // The context is built anew for each connection, so a test may replace serviceIdentity
          // after SetUp and before it opens the service. The check runs in the other direction
          // too: the host's certificate must be issued by the pairing's root.
          auto ctx = lockdown::TlsContext::server(serviceIdentity, [](ByteView der) {
            return lockdown::checkIssuedBy(der, pairing().certs.root);
          });
          auto tls = ctx->handshake(std::make_unique<lockdown::testing::StreamRef>(s));
          // A failed handshake just ends the handler, because one test provokes it on purpose.
          if (tls) echo(**tls);
        },
        kAnna);
  }

  static Result<void> roundTrip(Stream& s) {
    VK_TRY(s.writeAll(asBytes("ping")));
    std::array<std::uint8_t, 4> back{};
    // readFull waits for all four bytes, as the echo may come back in pieces.
    VK_TRY(s.readFull(back));
    if (asChars(back) != "ping") return fail("wrong echo");
    return {};
  }

  lockdown::TlsIdentity serviceIdentity = lockdown::testing::phoneIdentity(pairing());
};

TEST_F(ServiceTest, OpensPlainAndTLSServices) {
  auto client = Open(mux, kAnnaID, kAnna, "USB");
  ASSERT_TRUE(client) << client.error().text();
  for (const char* name : {"com.example.plain", "com.example.secure"}) {
    SCOPED_TRACE(name);
    auto stream = (*client)->OpenService(name);
    ASSERT_TRUE(stream) << stream.error().text();
    auto echoed = roundTrip(**stream);
    EXPECT_TRUE(echoed) << echoed.error().text();
    (*stream)->close();
  }
  EXPECT_TRUE((*client)->Close());
}

TEST_F(ServiceTest, TLSServiceChecksItsCertificateToo) {
  // Only the service presents the stranger's certificate. The session still uses the right one, so
  // Open succeeds and the refusal comes from OpenService.
  serviceIdentity = lockdown::testing::phoneIdentity(strangerPairing());
  auto client = Open(mux, kAnnaID, kAnna, "USB");
  ASSERT_TRUE(client) << client.error().text();
  auto stream = (*client)->OpenService("com.example.secure");
  ASSERT_FALSE(stream);
  EXPECT_EQ(stream.error().text(),
            "service com.example.secure TLS: device certificate refused: certificate is not "
            "signed by the pair record's root");
  EXPECT_FALSE((*client)->Broken()) << "the service's failure leaves the session usable";
  EXPECT_TRUE((*client)->GetValue("", "DeviceName"));
}

TEST_F(ServiceTest, TLSServiceNeedsASession) {
  // Connect alone starts no session and loads no pair record, unlike Open.
  auto client = lockdown::Connect(mux, kAnnaID, kAnna, "USB");
  ASSERT_TRUE(client) << client.error().text();
  // The port is served, but DialService has no identity for TLS and must report that rather than
  // continue in plain.
  auto stream = (*client)->DialService({"com.example.secure", kTLSPort, true});
  ASSERT_FALSE(stream);
  EXPECT_EQ(stream.error().text(), "lockdown: service needs TLS but there is no pair record");
}

TEST_F(ServiceTest, ProhibitedServiceIsNamed) {
  // The phone answers the start request with this error name in place of a port. The message must
  // keep both it and the service's name.
  phone.services["com.apple.afc2"] = {0, false, false, "ServiceProhibited"};
  auto client = Open(mux, kAnnaID, kAnna, "USB");
  ASSERT_TRUE(client) << client.error().text();
  auto stream = (*client)->OpenService("com.apple.afc2");
  ASSERT_FALSE(stream);
  EXPECT_TRUE(is(stream.error(), lockdown::ErrServiceNotAllowed));
  EXPECT_EQ(stream.error().text(),
            "lockdown: service not allowed: com.apple.afc2 (ServiceProhibited)");
}

}  // namespace
}  // namespace velkaro::device
