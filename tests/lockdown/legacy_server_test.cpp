// Our TLS client against a server without secure renegotiation, as old iOS versions are: GnuTLS
// can be told to leave the extension out entirely (OpenSSL as a server always answers it), so it
// stands in for such a phone here, in-process over a stream pair.
#include <gnutls/gnutls.h>
#include <gtest/gtest.h>

#include <thread>

#include "base/socket.h"
#include "identity.h"
#include "lockdown/tls_client.h"

namespace velkaro::lockdown {
namespace {

using testing::pairing;
using testing::phoneKey;

ssize_t pushTo(gnutls_transport_ptr_t stream, const void* data, size_t size) {
  auto bytes = ByteView(static_cast<const std::uint8_t*>(data), size);
  return static_cast<Stream*>(stream)->writeAll(bytes) ? static_cast<ssize_t>(size) : -1;
}

ssize_t pullFrom(gnutls_transport_ptr_t stream, void* data, size_t size) {
  auto n =
      static_cast<Stream*>(stream)->readSome(std::span(static_cast<std::uint8_t*>(data), size));
  return n ? static_cast<ssize_t>(*n) : 0;
}

gnutls_datum_t datum(const Bytes& b) {
  return {const_cast<unsigned char*>(b.data()), static_cast<unsigned int>(b.size())};
}

// One handshake as a phone with the pairing's device certificate, with these priorities; gives
// whether it succeeded and whether secure renegotiation was in use.
struct LegacyPhone {
  bool handshook = false;
  bool safeRenegotiation = true;

  void serve(Stream& line, const char* priorities) {
    gnutls_certificate_credentials_t cred = nullptr;
    gnutls_certificate_allocate_credentials(&cred);
    const gnutls_datum_t cert = datum(pairing().certs.device);
    const gnutls_datum_t key = datum(phoneKey().privatePEM);
    gnutls_session_t session = nullptr;
    if (gnutls_certificate_set_x509_key_mem(cred, &cert, &key, GNUTLS_X509_FMT_PEM) >= 0 &&
        gnutls_init(&session, GNUTLS_SERVER) >= 0 &&
        gnutls_priority_set_direct(session, priorities, nullptr) >= 0) {
      gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, cred);
      gnutls_certificate_server_set_request(session, GNUTLS_CERT_REQUIRE);
      gnutls_transport_set_ptr(session, &line);
      gnutls_transport_set_push_function(session, pushTo);
      gnutls_transport_set_pull_function(session, pullFrom);
      int ret;
      do {
        ret = gnutls_handshake(session);
      } while (ret < 0 && gnutls_error_is_fatal(ret) == 0);
      handshook = ret >= 0;
      safeRenegotiation = gnutls_safe_renegotiation_status(session) != 0;
      if (handshook) gnutls_bye(session, GNUTLS_SHUT_WR);
    }
    line.close();
    if (session) gnutls_deinit(session);
    gnutls_certificate_free_credentials(cred);
  }
};

TEST(LegacyServer, HandshakeWithoutSecureRenegotiation) {
  struct Case {
    const char* priorities;
    const char* wantVersion;
  };
  const Case cases[] = {
      {"NORMAL:-VERS-ALL:+VERS-TLS1.0:%DISABLE_SAFE_RENEGOTIATION", "TLSv1"},
      {"NORMAL:-VERS-ALL:+VERS-TLS1.2:%DISABLE_SAFE_RENEGOTIATION", "TLSv1.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.priorities);
    auto lines = streamPair();
    ASSERT_TRUE(lines) << lines.error().text();
    auto& [ours, phones] = *lines;
    LegacyPhone phone;
    std::thread server([&, line = phones.get()] { phone.serve(*line, c.priorities); });
    auto tls = ClientTLS(std::move(ours), pairing().record);
    server.join();
    ASSERT_TRUE(tls) << tls.error().text();
    EXPECT_EQ((*tls)->version(), c.wantVersion);
    EXPECT_TRUE(phone.handshook);
    EXPECT_FALSE(phone.safeRenegotiation) << "the peer must lack the extension to show anything";
    (*tls)->close();
  }
}

}  // namespace
}  // namespace velkaro::lockdown
