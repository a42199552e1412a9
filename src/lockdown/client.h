// Client: one connection to a device's lockdown service, optionally in a session (and then in
// TLS), with the exchanges the program makes. A client belongs to one task at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/stream.h"
#include "lockdown/pairing.h"
#include "plistx/value.h"
#include "usbmux/device.h"
#include "usbmux/pair_record.h"
#include "usbmux/settings.h"

namespace velkaro::lockdown {

inline constexpr std::uint16_t kLockdownPort = 62078;
inline constexpr std::chrono::seconds kCallTimeout{20};
inline constexpr std::chrono::seconds kDiskUsageTimeout{90};

// The exchange time-out for a GetValue in `domain`: the disk-usage domains take long to answer.
std::chrono::seconds callTimeout(std::string_view domain);

// What StartService answered.
struct ServiceInfo {
  std::string name;
  std::uint16_t port = 0;
  bool tls = false;
};

class Client {
 public:
  // Takes over a stream already connected to the lockdown port (tests pass one end of a pipe).
  // Services and pairing reach the multiplexer through `mux`, whose ProgName labels requests.
  Client(std::unique_ptr<Stream> conn, usbmux::Device dev, usbmux::Settings mux = {});
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  Result<std::string> QueryType();
  // One value; an empty domain is the root domain, an empty key the whole domain.
  Result<plistx::Value> GetValue(std::string_view domain, std::string_view key);
  Result<plistx::Dictionary> GetDomain(std::string_view domain);
  // Starts a session with the record, switching to TLS when the device asks for it.
  Result<void> StartSession(const usbmux::PairRecord& rec);
  Result<ServiceInfo> StartService(std::string_view name);
  // A stream to a started service, in TLS with the session's record when the service needs it.
  Result<std::unique_ptr<Stream>> DialService(const ServiceInfo& service);
  Result<std::unique_ptr<Stream>> OpenService(std::string_view name);
  // Pairs with the device (no session may run), keeping the host identity in `state` so that
  // later attempts of the same pairing send the same identifier and certificates.
  Result<usbmux::PairRecord> Pair(Pairing* state);
  // Ends the session (unless broken) and closes the stream; gives the error of closing.
  Result<void> Close();

  bool Broken() const { return broken; }
  const usbmux::Device& Device() const { return dev; }
  const std::string& SessionID() const { return sessionID; }
  // True when the session runs in TLS.
  bool InTLS() const { return tls; }

  // One request and reply under the time-out, with the reply checked against the request.
  // A device refusal gives the reply together with a lockdown Error, so callers can still read it.
  struct Reply {
    plistx::Dictionary dict;
    std::optional<::velkaro::Error> refusal;
  };
  Result<Reply> call(plistx::Dictionary request, Clock::duration timeout = kCallTimeout);

 private:
  ::velkaro::Error breakWith(::velkaro::Error err);

  std::unique_ptr<Stream> conn;
  usbmux::Device dev;
  usbmux::Settings mux;
  std::string sessionID;
  std::optional<usbmux::PairRecord> rec;
  bool broken = false;
  bool tls = false;
};

// Connects to the lockdown port through the multiplexer and asks QueryType; the stream is closed
// when that fails.
Result<std::unique_ptr<Client>> Connect(const usbmux::Settings& mux, std::int64_t deviceID,
                                        std::string_view udid, std::string_view connectionType);

}  // namespace velkaro::lockdown
