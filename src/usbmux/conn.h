// Conn: one connection to the multiplexer service, with the requests the program makes.
// A Conn belongs to one task at a time; each operation normally gets a connection of its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/stream.h"
#include "plistx/value.h"
#include "usbmux/address.h"
#include "usbmux/device.h"
#include "usbmux/pair_record.h"
#include "usbmux/settings.h"

namespace velkaro::usbmux {

inline constexpr std::chrono::seconds kDialTimeout{5};
inline constexpr std::chrono::seconds kRequestTimeout{15};

class Conn {
 public:
  explicit Conn(std::unique_ptr<Stream> stream, Settings settings = {});

  // Closes the stream. Safe from another thread: wakes a read blocked on this connection.
  void Close();

  Result<std::vector<Device>> ListDevices();
  Result<std::string> ReadBUID();
  // ErrNoPairRecord when the service has no complete record for the UDID.
  Result<PairRecord> ReadPairRecord(std::string_view udid);
  Result<void> SavePairRecord(std::string_view udid, std::int64_t deviceID,
                              const PairRecord& record);
  // Tunnels this connection to a port of the device (port in host order). On success the
  // returned stream carries the port's bytes and this Conn can make no more requests.
  Result<std::unique_ptr<Stream>> Connect(std::int64_t deviceID, std::uint16_t port);

  // One exchange under the request deadline; adds the client fields and the next tag.
  Result<plistx::Dictionary> request(plistx::Dictionary msg);
  // Fails with a ResultError when the reply is a "Result" with a non-zero number.
  static Result<void> checkResult(std::string_view op, const plistx::Dictionary& reply);
  // Reads one message without a deadline (notices of a subscription).
  Result<plistx::Dictionary> receive();

 private:
  Result<Stream*> live();

  std::unique_ptr<Stream> stream;
  Settings settings;
  std::uint32_t tag = 0;
};

// Connects to settings.Address within the dial time-out; the connection's requests carry the
// settings' client fields.
Result<std::unique_ptr<Conn>> Dial(const Settings& settings);

// Dials, lists and closes.
Result<std::vector<Device>> ListDevices(const Settings& settings);

// Dials and connects to a device port; the connection is closed when the connect fails.
Result<std::unique_ptr<Stream>> ConnectPort(const Settings& settings, std::int64_t deviceID,
                                            std::uint16_t port);

}  // namespace velkaro::usbmux
