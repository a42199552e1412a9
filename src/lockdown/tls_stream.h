// TlsStream: TLS over any Stream. OpenSSL works on memory buffers and this class moves the bytes
// to and from the inner stream, so the same code runs over a multiplexer tunnel, a socket or an
// in-memory pipe, and the inner stream's deadlines and close() keep working.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/bytes.h"
#include "base/stream.h"

namespace velkaro::lockdown {

inline constexpr std::chrono::seconds kHandshakeTimeout{15};

// The certificate and private key one side presents, both PEM.
struct TlsIdentity {
  Bytes certificatePEM;
  Bytes privateKeyPEM;
};

// Decides on the peer's certificate (DER) during the handshake; an error refuses the peer and
// becomes the handshake's error.
using PeerCheck = std::function<Result<void>(ByteView peerDER)>;

class TlsStream final : public Stream {
 public:
  struct Impl;
  explicit TlsStream(std::unique_ptr<Impl> impl);
  ~TlsStream() override;

  Result<std::size_t> readSome(std::span<std::uint8_t> buf) override;
  Result<void> writeAll(ByteView data) override;
  // Deadlines and close() act on the inner stream; close() is safe from another thread.
  void setDeadline(Clock::time_point deadline) override;
  void clearDeadline() override;
  void close() override;

  // The negotiated protocol, such as "TLSv1.2".
  std::string version() const;
  // The negotiated cipher suite's OpenSSL name.
  std::string cipher() const;

 private:
  std::unique_ptr<Impl> impl;
};

// The settings of one side, made once and usable for any number of connections from any thread.
class TlsContext {
 public:
  // Offers TLS 1.0 up to the highest version the platform has, the lockdown cipher suites for
  // versions up to TLS 1.2 and no server name; presents `identity` as client certificate.
  // Fails when the identity cannot be loaded.
  static Result<TlsContext> client(const TlsIdentity& identity, PeerCheck checkServer);
  // Presents `identity`, requires a client certificate and lets `checkClient` decide on it.
  static Result<TlsContext> server(const TlsIdentity& identity, PeerCheck checkClient);

  // Runs the handshake over `inner` under the handshake deadline, which is cleared afterwards.
  // On failure `inner` is closed and dropped: its bytes are out of step.
  Result<std::unique_ptr<TlsStream>> handshake(std::unique_ptr<Stream> inner) const;

  struct State;

 private:
  explicit TlsContext(std::shared_ptr<State> s) : state(std::move(s)) {}
  std::shared_ptr<State> state;
};

}  // namespace velkaro::lockdown
