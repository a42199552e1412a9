#include "lockdown/tls_stream.h"

#include <fmt/format.h>
#include <openssl/err.h>

#include <array>
#include <climits>
#include <optional>

#include "lockdown/openssl_util.h"

namespace velkaro::lockdown {

// ECDHE-RSA then RSA key exchange, each with AES-128-GCM, AES-256-GCM, AES-128-CBC and
// AES-256-CBC, in this order of preference. TLS 1.0 and 1.1 with these suites only work at
// security level 0 on OpenSSL 3; TLS 1.3 keeps its own suites.
constexpr const char* kCipherList =
    "ECDHE-RSA-AES128-GCM-SHA256:ECDHE-RSA-AES256-GCM-SHA384:ECDHE-RSA-AES128-SHA:"
    "ECDHE-RSA-AES256-SHA:AES128-GCM-SHA256:AES256-GCM-SHA384:AES128-SHA:AES256-SHA:"
    "@SECLEVEL=0";

struct TlsContext::State {
  ossl::SslCtxPtr ctx;
  PeerCheck check;
  bool isServer = false;
};

struct TlsStream::Impl {
  std::unique_ptr<Stream> inner;
  std::shared_ptr<const TlsContext::State> context;  // keeps the SSL_CTX and the check alive
  ossl::SslPtr ssl;
  BIO* network = nullptr;   // bytes from the peer, owned by ssl
  BIO* outgoing = nullptr;  // bytes for the peer, owned by ssl
  std::optional<::velkaro::Error> peerRefused;
  bool innerFailed = false;  // the last failure came from the inner stream, not from TLS

  // Sends whatever OpenSSL has queued for the peer.
  Result<void> flush() {
    std::array<std::uint8_t, 16384> buf;
    for (;;) {
      int n = BIO_read(outgoing, buf.data(), static_cast<int>(buf.size()));
      if (n <= 0) return {};
      VK_TRY(inner->writeAll(ByteView(buf.data(), static_cast<std::size_t>(n))));
    }
  }

  // Hands OpenSSL the next bytes the peer sent.
  Result<void> fill() {
    std::array<std::uint8_t, 16384> buf;
    VK_ASSIGN_OR_RETURN(std::size_t n, inner->readSome(buf));
    if (BIO_write(network, buf.data(), static_cast<int>(n)) != static_cast<int>(n))
      return fail(ossl::lastError("tls buffer"));
    return {};
  }

  // Runs one OpenSSL operation to completion, moving bytes whenever it asks for them.
  template <typename Op>
  Result<void> drive(std::string_view what, Op op) {
    for (;;) {
      ERR_clear_error();
      int ret = op();
      int err = ret > 0 ? SSL_ERROR_NONE : SSL_get_error(ssl.get(), ret);
      // Alerts are queued like data, so they reach the peer even when the operation failed.
      auto sent = flush();
      innerFailed = !sent;
      if (err == SSL_ERROR_NONE) return sent;
      if (!sent && err != SSL_ERROR_SSL) return fail(sent.error());
      innerFailed = false;
      switch (err) {
        case SSL_ERROR_WANT_READ:
          if (auto filled = fill(); !filled) {
            innerFailed = true;
            return fail(filled.error());
          }
          continue;
        case SSL_ERROR_WANT_WRITE:
          continue;
        case SSL_ERROR_ZERO_RETURN:
          return fail(ErrEOF);
        default:
          if (peerRefused) return fail(*peerRefused);
          return fail(ossl::lastError(what));
      }
    }
  }
};

namespace {

int verifyPeer(X509_STORE_CTX* store, void* arg) {
  auto* state = static_cast<const TlsContext::State*>(arg);
  auto* ssl =
      static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
  auto* impl = ssl ? static_cast<TlsStream::Impl*>(SSL_get_app_data(ssl)) : nullptr;
  X509* leaf = X509_STORE_CTX_get0_cert(store);
  if (!impl || !leaf) return 0;
  auto der = ossl::certificateToDER(leaf);
  Result<void> verdict = der ? state->check(*der) : fail(der.error());
  if (verdict) return 1;
  impl->peerRefused = verdict.error();
  X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
  return 0;
}

Result<ossl::SslCtxPtr> newContext(const SSL_METHOD* method, const TlsIdentity& identity) {
  ossl::SslCtxPtr ctx(SSL_CTX_new(method));
  if (!ctx) return fail(ossl::lastError("tls context"));
  SSL_CTX_set_min_proto_version(ctx.get(), TLS1_VERSION);
  SSL_CTX_set_max_proto_version(ctx.get(), 0);
  if (SSL_CTX_set_cipher_list(ctx.get(), kCipherList) != 1)
    return fail(ossl::lastError("tls cipher list"));

  VK_ASSIGN_OR_RETURN(ossl::X509Ptr cert, ossl::certificateFromPEM(identity.certificatePEM));
  VK_ASSIGN_OR_RETURN(ossl::KeyPtr key, ossl::privateKeyFromPEM(identity.privateKeyPEM));
  if (SSL_CTX_use_certificate(ctx.get(), cert.get()) != 1)
    return fail(ossl::lastError("use certificate"));
  if (SSL_CTX_use_PrivateKey(ctx.get(), key.get()) != 1)
    return fail(ossl::lastError("use private key"));
  if (SSL_CTX_check_private_key(ctx.get()) != 1)
    return fail(ossl::lastError("private key does not match certificate"));
  return ctx;
}

void requirePeerCheck(TlsContext::State* state, int verifyMode) {
  SSL_CTX_set_verify(state->ctx.get(), verifyMode, nullptr);
  // Our own decision replaces OpenSSL's chain building entirely.
  SSL_CTX_set_cert_verify_callback(state->ctx.get(), verifyPeer, state);
}

}  // namespace

Result<TlsContext> TlsContext::client(const TlsIdentity& identity, PeerCheck checkServer) {
  auto state = std::make_shared<State>();
  VK_ASSIGN_OR_RETURN(state->ctx, newContext(TLS_client_method(), identity));
  // OpenSSL 3 refuses servers without secure renegotiation, which the old iOS versions that
  // need TLS 1.0 lack. This only lifts that refusal: nothing is downgraded for a server that has
  // it, and this client never renegotiates.
  SSL_CTX_set_options(state->ctx.get(), SSL_OP_LEGACY_SERVER_CONNECT);
  state->check = std::move(checkServer);
  requirePeerCheck(state.get(), SSL_VERIFY_PEER);
  return TlsContext(std::move(state));
}

Result<TlsContext> TlsContext::server(const TlsIdentity& identity, PeerCheck checkClient) {
  auto state = std::make_shared<State>();
  VK_ASSIGN_OR_RETURN(state->ctx, newContext(TLS_server_method(), identity));
  state->check = std::move(checkClient);
  state->isServer = true;
  requirePeerCheck(state.get(), SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT);
  return TlsContext(std::move(state));
}

Result<std::unique_ptr<TlsStream>> TlsContext::handshake(std::unique_ptr<Stream> inner) const {
  auto impl = std::make_unique<TlsStream::Impl>();
  impl->inner = std::move(inner);
  impl->context = state;
  impl->ssl.reset(SSL_new(state->ctx.get()));
  BIO* network = BIO_new(BIO_s_mem());
  BIO* outgoing = BIO_new(BIO_s_mem());
  if (!impl->ssl || !network || !outgoing) {
    BIO_free(network);
    BIO_free(outgoing);
    impl->inner->close();
    return fail(ossl::lastError("tls session"));
  }
  // An empty input buffer means "wait for more", never end of stream.
  BIO_set_mem_eof_return(network, -1);
  SSL_set_bio(impl->ssl.get(), network, outgoing);
  impl->network = network;
  impl->outgoing = outgoing;
  SSL_set_app_data(impl->ssl.get(), impl.get());
  if (state->isServer)
    SSL_set_accept_state(impl->ssl.get());
  else
    SSL_set_connect_state(impl->ssl.get());

  Result<void> done;
  {
    DeadlineScope deadline(*impl->inner, kHandshakeTimeout);
    SSL* ssl = impl->ssl.get();
    done = impl->drive("tls handshake", [ssl] { return SSL_do_handshake(ssl); });
  }
  if (!done) {
    impl->inner->close();
    if (!impl->innerFailed) return fail(done.error());
    if (is(done.error(), ErrEOF)) return fail("tls handshake: connection closed by peer");
    return failWrap("tls handshake", done.error());
  }
  return std::make_unique<TlsStream>(std::move(impl));
}

TlsStream::TlsStream(std::unique_ptr<Impl> i) : impl(std::move(i)) {}
TlsStream::~TlsStream() = default;

Result<std::size_t> TlsStream::readSome(std::span<std::uint8_t> buf) {
  if (buf.empty()) return 0;
  std::size_t got = 0;
  SSL* ssl = impl->ssl.get();
  VK_TRY(impl->drive("tls read", [&] { return SSL_read_ex(ssl, buf.data(), buf.size(), &got); }));
  return got;
}

Result<void> TlsStream::writeAll(ByteView data) {
  SSL* ssl = impl->ssl.get();
  while (!data.empty()) {
    std::size_t written = 0;
    VK_TRY(impl->drive("tls write",
                       [&] { return SSL_write_ex(ssl, data.data(), data.size(), &written); }));
    data = data.subspan(written);
  }
  return {};
}

void TlsStream::setDeadline(Clock::time_point deadline) { impl->inner->setDeadline(deadline); }
void TlsStream::clearDeadline() { impl->inner->clearDeadline(); }
void TlsStream::close() { impl->inner->close(); }

std::string TlsStream::version() const { return SSL_get_version(impl->ssl.get()); }

std::string TlsStream::cipher() const {
  const char* name = SSL_get_cipher_name(impl->ssl.get());
  return name ? name : "";
}

}  // namespace velkaro::lockdown
