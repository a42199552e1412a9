// What a hostile phone can send a lockdown client: the input is the byte stream of the device's
// replies, and a client runs a series of exchanges over it. Besides not crashing, the client
// must keep its word once broken: every later exchange fails at once with
// ErrConnectionUnusable and sends nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/stream.h"
#include "lockdown/client.h"
#include "lockdown/errors.h"
#include "usbmux/settings.h"

namespace {

using velkaro::ByteView;
using velkaro::Result;

class ReplyStream : public velkaro::Stream {
 public:
  // Counts into `writes`, which outlives the stream: a failed TLS start drops the stream.
  ReplyStream(ByteView in, int& writes) : input(in), writes(writes) {}
  Result<std::size_t> readSome(std::span<std::uint8_t> buf) override {
    if (input.empty()) return velkaro::fail(velkaro::ErrEOF);
    const std::size_t n = std::min(buf.size(), input.size());
    std::memcpy(buf.data(), input.data(), n);
    input = input.subspan(n);
    return n;
  }
  Result<void> writeAll(ByteView) override {
    ++writes;
    return {};
  }
  void setDeadline(velkaro::Clock::time_point) override {}
  void clearDeadline() override {}
  void close() override {}

 private:
  ByteView input;
  int& writes;
};

// A record without certificates: a session that asks for TLS fails before any handshake.
const velkaro::usbmux::PairRecord kRecord{
    .HostID = "6B1F3C2A-8E4D-4A7B-9C0E-1D2F3A4B5C6D",
    .SystemBUID = "8E6D5C4B-3A29-4180-9F7E-6D5C4B3A2918",
    .HostCertificate = {},
    .HostPrivateKey = {},
    .DeviceCertificate = {},
    .RootCertificate = {},
    .RootPrivateKey = {},
    .EscrowBag = {0x01},
    .WiFiMACAddress = {},
};

// Runs exchange number `op` and gives whether it succeeded.
bool exchange(velkaro::lockdown::Client& c, int op) {
  switch (op % 7) {
    case 0:
      return c.QueryType().has_value();
    case 1:
      return c.GetValue("", "DeviceName").has_value();
    case 2:
      return c.GetValue("com.apple.disk_usage", "").has_value();
    case 3:
      return c.GetDomain("com.apple.mobile.battery").has_value();
    case 4:
      return c.StartSession(kRecord).has_value();
    case 5:
      return c.StartService("com.apple.afc").has_value();
    default:
      return c.call({{"Request", "GetValue"}, {"Key", "ProductType"}}).has_value();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the order of the exchanges, the rest is what the device sends.
  const int first = data[0];
  int writes = 0;
  velkaro::lockdown::Client client(
      std::make_unique<ReplyStream>(ByteView(data + 1, size - 1), writes), {1, "UDID", "USB"},
      velkaro::usbmux::Settings{velkaro::usbmux::addressFrom(""), "velkaro", ""});
  for (int i = 0; i < 12; ++i) {
    const int writesBefore = writes;
    const bool wasBroken = client.Broken();
    const bool ok = exchange(client, first + i);
    if (wasBroken && (ok || writes != writesBefore)) std::abort();
  }
  (void)client.Close();
  return 0;
}
