// TLS over an in-process stream pair: our client against our server, the device certificate
// check, and what the client does with peers that are no TLS server at all.
#include "lockdown/tls_stream.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/socket.h"
#include "identity.h"
#include "lockdown/certificate_check.h"
#include "lockdown/tls_client.h"
#include "streams.h"

namespace velkaro::lockdown {
namespace {

using testing::pairing;
using testing::phoneIdentity;
using testing::phoneKey;
using testing::strangerPairing;

// A phone's TLS side: presents `identity`, takes only client certificates from `clientRoot`,
// then echoes whatever arrives until the client closes.
struct PhoneServer {
  // Written by the thread and read by tests only after a join. It is set just when the context or
  // handshake fails, so a finished handshake leaves it untouched.
  Result<void> outcome;
  std::jthread thread;

  PhoneServer(std::unique_ptr<Stream> s, TlsIdentity identity, Bytes clientRoot) {
    // The lambda is mutable because the stream is moved on into the handshake. It also captures
    // `this`, so the object has to stay where it was built.
    thread = std::jthread([this, s = std::move(s), identity = std::move(identity),
                           clientRoot = std::move(clientRoot)]() mutable {
      auto ctx = TlsContext::server(
          identity, [clientRoot](ByteView der) { return checkIssuedBy(der, clientRoot); });
      if (!ctx) {
        outcome = fail(ctx.error());
        return;
      }
      auto tls = ctx->handshake(std::move(s));
      if (!tls) {
        outcome = fail(tls.error());
        return;
      }
      std::array<std::uint8_t, 65536> buf;
      for (;;) {
        // Sends back exactly the bytes that arrived. A failed read or write is what ends the
        // thread, so a test that joins must have closed or dropped its client first.
        auto n = (*tls)->readSome(buf);
        if (!n || !(*tls)->writeAll(ByteView(buf.data(), *n))) return;
      }
    });
  }
};

struct Pipe {
  std::unique_ptr<Stream> client, phone;
  Pipe() {
    auto p = streamPair().value();
    client = std::move(p.first);
    phone = std::move(p.second);
  }
};

TEST(TlsStream, SessionCarriesDataBothWays) {
  Pipe pipe;
  PhoneServer phone(std::move(pipe.phone), phoneIdentity(pairing()), pairing().certs.root);
  auto recording = std::make_unique<testing::RecordingStream>(std::move(pipe.client));
  // ClientTLS takes the stream, so this pointer is kept to look at the recorded deadlines
  // afterwards.
  auto* rec = recording.get();

  auto tls = ClientTLS(std::move(recording), pairing().record);
  ASSERT_TRUE(tls) << tls.error().text();
  EXPECT_EQ((*tls)->version(), "TLSv1.3");

  // The handshake ran under its own deadline, which was cleared afterwards.
  auto deadlines = rec->takeDeadlines();
  ASSERT_EQ(deadlines.size(), 1u);
  EXPECT_NEAR(std::chrono::duration<double>(deadlines[0]).count(), 15.0, 0.5);
  EXPECT_EQ(rec->clears.load(), 1);

  // Many records, in chunks larger than one TLS record.
  Bytes chunk(64 * 1024);
  // A chunk of 65536 bytes needs at least four TLS records, as one carries at most 16384 bytes of
  // data. Sixteen rounds send 1 MiB each way.
  for (int round = 0; round < 16; ++round) {
    // The pattern shifts with each round, so data left from an earlier one can't pass: the byte at
    // index 1 is 7 in round 0 and 8 in round 1.
    for (std::size_t i = 0; i < chunk.size(); ++i)
      chunk[i] = static_cast<std::uint8_t>(i * 7 + round);
    ASSERT_TRUE((*tls)->writeAll(chunk));
    Bytes back(chunk.size());
    auto read = (*tls)->readFull(back);
    ASSERT_TRUE(read) << read.error().text();
    ASSERT_EQ(back, chunk) << "round " << round;
  }
  (*tls)->close();
  phone.thread.join();
}

TEST(TlsStream, DeviceCertificateMustComeFromTheRecordsRoot) {
  // The expired leaf was valid from three days ago until one day ago. It has the right root and
  // the phone's own key, so its dates are the one thing left to refuse.
  const std::time_t now = std::time(nullptr);
  const Bytes expired =
      testing::leafFromRoot(pairing(), phoneKey().privatePEM, {now - 3 * 86400, now - 86400});
  struct Case {
    const char* name;
    TlsIdentity phoneIdentity;
    const char* wantError;
  };
  // Each identity pairs a certificate with its matching private key, since the server must prove
  // that it holds the key. The root therefore comes with the root key.
  const Case cases[] = {
      {"another root", phoneIdentity(strangerPairing()),
       "device certificate refused: certificate is not signed by the pair record's root"},
      {"the root itself", {pairing().certs.root, pairing().certs.rootKey}, ""},
      {"expired",
       {expired, phoneKey().privatePEM},
       "device certificate refused: certificate has expired"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pipe pipe;
    // The phone trusts the right client root in all cases, so the outcome depends on the client's
    // check of the device certificate.
    PhoneServer phone(std::move(pipe.phone), c.phoneIdentity, pairing().certs.root);
    auto tls = ClientTLS(std::move(pipe.client), pairing().record);
    if (*c.wantError == '\0') {
      // Only the holder of the root key could present the root; the check does not mind.
      EXPECT_TRUE(tls) << tls.error().text();
      if (tls) (*tls)->close();
    } else {
      ASSERT_FALSE(tls);
      EXPECT_EQ(tls.error().text(), c.wantError);
    }
    phone.thread.join();
    // Read after the join. The client refuses before it sends its last handshake message, so the
    // phone's side has to fail too.
    if (*c.wantError != '\0') {
      EXPECT_FALSE(phone.outcome) << "the phone saw a finished handshake";
    }
  }
}

TEST(TlsStream, PhoneRefusesHostCertificateFromAnotherRoot) {
  Pipe pipe;
  PhoneServer phone(std::move(pipe.phone), phoneIdentity(strangerPairing()),
                    strangerPairing().certs.root);
  // The root stays the stranger's, so the client accepts the phone. Certificate and key are
  // replaced together because they must match; only their issuer is wrong for this phone.
  usbmux::PairRecord mixed = strangerPairing().record;
  mixed.HostCertificate = pairing().certs.host;
  mixed.HostPrivateKey = pairing().certs.hostKey;

  auto tls = ClientTLS(std::move(pipe.client), mixed);
  // In TLS 1.3 the client finishes before the server judged its certificate; the refusal then
  // arrives as the answer to the first read. The write itself may already meet the phone's alert
  // and closed socket, so only the read is certain to fail.
  if (tls) {
    std::uint8_t byte = 0;
    (void)(*tls)->writeAll(asBytes("x"));
    EXPECT_FALSE((*tls)->readSome(std::span(&byte, 1)));
  }
  phone.thread.join();
  ASSERT_FALSE(phone.outcome);
  // The phone's side reports the text of the check as it is, without the "device certificate
  // refused: " that the client puts in front.
  EXPECT_EQ(phone.outcome.error().text(), "certificate is not signed by the pair record's root");
}

TEST(TlsStream, PeersThatSpeakNoTLS) {
  struct Case {
    const char* name;
    std::function<void(Stream&)> peer;
    const char* wantPrefix;
  };
  const Case cases[] = {
      {"closes at once", [](Stream& s) { s.close(); }, "tls handshake: "},
      {"closes after the client hello",
       [](Stream& s) {
         // Five bytes are the header of one TLS record, so the peer closes after the client has
         // begun to speak but before it has had any answer.
         std::array<std::uint8_t, 5> header{};
         (void)s.readFull(header);
         s.close();
       },
       "tls handshake: "},
      {"answers with text",
       [](Stream& s) {
         (void)s.writeAll(asBytes("HTTP/1.0 400 Bad Request\r\n\r\n"));
         std::array<std::uint8_t, 4096> sink{};
         // Reading on keeps the connection open, so the client has to fail on the bytes it was
         // sent and not on a closed stream. The loop ends when the failed client lets go of its
         // end.
         while (s.readSome(sink)) {
         }
       },
       "tls handshake: "},
      {"answers with a plist",
       [](Stream& s) {
         testing::sendFramed(s, {{"Request", "StartSession"}, {"Error", "SessionInactive"}});
         std::array<std::uint8_t, 4096> sink{};
         // Stays open for the same reason: here the client meets a lockdown reply where a TLS
         // record should be.
         while (s.readSome(sink)) {
         }
       },
       "tls handshake: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pipe pipe;
    // The thread owns the phone's end and joins at the end of each round, while the case it refers
    // to still exists.
    std::jthread peer([&c, s = std::move(pipe.phone)] { c.peer(*s); });
    auto tls = ClientTLS(std::move(pipe.client), pairing().record);
    ASSERT_FALSE(tls);
    // Only the prefix is compared, because the rest differs with the way the handshake failed.
    EXPECT_TRUE(tls.error().text().starts_with(c.wantPrefix)) << tls.error().text();
  }
}

// The three records fail while certificates and keys are being loaded. No server thread is needed,
// since no handshake should begin.
TEST(TlsStream, UnusableRecordFailsBeforeAnyTraffic) {
  struct Case {
    const char* name;
    std::function<void(usbmux::PairRecord&)> spoil;
    const char* wantPrefix;
  };
  const Case cases[] = {
      {"no host key", [](usbmux::PairRecord& r) { r.HostPrivateKey.clear(); },
       "host certificate: "},
      {"key of another certificate",
       [](usbmux::PairRecord& r) { r.HostPrivateKey = strangerPairing().certs.hostKey; },
       "host certificate: "},
      {"no root", [](usbmux::PairRecord& r) { r.RootCertificate.clear(); }, "root certificate: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pipe pipe;
    // A copy is spoiled because pairing() is shared by the other tests. In the second case the key
    // is valid in itself but belongs to the stranger's host certificate.
    usbmux::PairRecord record = pairing().record;
    c.spoil(record);
    auto tls = ClientTLS(std::move(pipe.client), record);
    ASSERT_FALSE(tls);
    EXPECT_TRUE(tls.error().text().starts_with(c.wantPrefix)) << tls.error().text();
    EXPECT_TRUE(testing::nothingMoreArrives(*pipe.phone)) << "the stream is closed unused";
  }
}

// The phone only echoes, and nothing is written here, so no data can end the read; closing from
// the other thread is what has to.
TEST(TlsStream, CloseWakesABlockedRead) {
  Pipe pipe;
  PhoneServer phone(std::move(pipe.phone), phoneIdentity(pairing()), pairing().certs.root);
  auto tls = ClientTLS(std::move(pipe.client), pairing().record);
  ASSERT_TRUE(tls) << tls.error().text();
  // The pause gives the main thread time to block in the read. Being declared after `tls`, this
  // thread is joined before the stream is destroyed.
  std::jthread closer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    (*tls)->close();
  });
  std::array<std::uint8_t, 16> buf{};
  EXPECT_FALSE((*tls)->readSome(buf));
}

}  // namespace
}  // namespace velkaro::lockdown
