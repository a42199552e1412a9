/*
 * Runs the multiplexer's request and reply exchanges over one owned stream. Each operation builds
 * a dictionary and passes it to request(), which adds the client fields, writes one framed message
 * and reads one back; the reply's result number or payload then decides the outcome. A successful
 * Connect moves the stream out to the caller, and from then on live() fails further requests. The
 * free functions dial a connection and can spend it on a single operation.
 */
#include "usbmux/conn.h"

#include <fmt/format.h>

#include <utility>

#include "base/socket.h"
#include "plistx/plist.h"
#include "usbmux/errors.h"
#include "usbmux/message.h"
#include "usbmux/settings.h"

namespace velkaro::usbmux {
namespace {

// The service expects the port in network byte order inside a little-endian integer.
std::int64_t swappedPort(std::uint16_t port) {
  // Port 80 is 0x0050, so the request carries 0x5000, which is 20480.
  return static_cast<std::int64_t>(((port & 0xffu) << 8) | (port >> 8));
}

void addClientFields(const Settings& s, plistx::Dictionary& msg) {
  msg["ClientVersionString"] = s.ProgName + "-1.0";
  msg["ProgName"] = s.ProgName;
  if (!s.BundleID.empty()) msg["BundleID"] = s.BundleID;
  msg["kLibUSBMuxVersion"] = 3;
}

}  // namespace

Conn::Conn(std::unique_ptr<Stream> s, Settings settings)
    : stream(std::move(s)), settings(std::move(settings)) {}

void Conn::Close() {
  // The stream is null after a successful Connect, so closing this Conn then leaves the
  // handed-over tunnel open.
  if (stream) stream->close();
}

Result<Stream*> Conn::live() {
  if (!stream) return fail("usbmux: connection was handed over by Connect");
  return stream.get();
}

Result<plistx::Dictionary> Conn::request(plistx::Dictionary msg) {
  VK_ASSIGN_OR_RETURN(Stream * s, live());
  addClientFields(settings, msg);
  // Set before the write, so that one time limit covers sending the request and waiting for its
  // reply.
  DeadlineScope deadline(*s, kRequestTimeout);
  // The first request gets tag 1. Replies are paired by order alone, so a reply left unread would
  // be taken as the answer to the next request.
  VK_ASSIGN_OR_RETURN(Bytes wire, encodeMessage(++tag, msg));
  VK_TRY(s->writeAll(wire));
  return readMessage(*s);
}

Result<plistx::Dictionary> Conn::receive() {
  VK_ASSIGN_OR_RETURN(Stream * s, live());
  return readMessage(*s);
}

Result<void> Conn::checkResult(std::string_view op, const plistx::Dictionary& reply) {
  const plistx::Value* type = plistx::find(reply, "MessageType");
  // Data replies such as a device list need not be of type "Result" and pass here; their callers
  // look for the payload themselves.
  if (!type || plistx::String(*type) != "Result") return {};
  const plistx::Value* number = plistx::find(reply, "Number");
  // A missing or non-integer number counts as 0, which is success.
  std::int64_t code = number ? plistx::Int(*number).value_or(0) : 0;
  if (code == 0) return {};
  return fail(resultError(std::string(op), code));
}

Result<std::vector<Device>> Conn::ListDevices() {
  VK_ASSIGN_OR_RETURN(auto reply, request({{"MessageType", "ListDevices"}}));
  // Checked before parsing, because parseDeviceList turns a missing list into an empty one and a
  // refusal would look like "no devices".
  VK_TRY(checkResult("ListDevices", reply));
  return parseDeviceList(plistx::find(reply, "DeviceList"));
}

Result<std::string> Conn::ReadBUID() {
  VK_ASSIGN_OR_RETURN(auto reply, request({{"MessageType", "ReadBUID"}}));
  VK_TRY(checkResult("ReadBUID", reply));
  const plistx::Value* v = plistx::find(reply, "BUID");
  std::string buid = v ? plistx::String(*v).value_or("") : "";
  if (buid.empty()) return fail("usbmux: empty BUID");
  return buid;
}

Result<PairRecord> Conn::ReadPairRecord(std::string_view udid) {
  VK_ASSIGN_OR_RETURN(auto reply, request({{"MessageType", "ReadPairRecord"},
                                           {"PairRecordID", std::string(udid)}}));
  // A refusal carries only a result number, which means the same as no record at all.
  const plistx::Value* v = plistx::find(reply, "PairRecordData");
  const Bytes* data = v ? v->get<Bytes>() : nullptr;
  if (!data) return fail(ErrNoPairRecord);
  auto record = decodePairRecord(*data);
  if (!record) return failWrap("decode pair record", record.error());
  // These three fields decide whether a record is complete; the others may be empty and are
  // returned as they are.
  if (record->HostID.empty() || record->HostCertificate.empty() || record->HostPrivateKey.empty())
    return fail(ErrNoPairRecord);
  return std::move(*record);
}

Result<void> Conn::SavePairRecord(std::string_view udid, std::int64_t deviceID,
                                  const PairRecord& record) {
  VK_ASSIGN_OR_RETURN(Bytes data, encodePairRecord(record));
  VK_ASSIGN_OR_RETURN(auto reply, request({{"MessageType", "SavePairRecord"},
                                           {"PairRecordID", std::string(udid)},
                                           {"PairRecordData", std::move(data)},
                                           {"DeviceID", deviceID}}));
  return checkResult("SavePairRecord", reply);
}

Result<std::unique_ptr<Stream>> Conn::Connect(std::int64_t deviceID, std::uint16_t port) {
  VK_ASSIGN_OR_RETURN(auto reply, request({{"MessageType", "Connect"},
                                           {"DeviceID", deviceID},
                                           {"PortNumber", swappedPort(port)}}));
  VK_TRY(checkResult("Connect", reply));
  // Moving leaves the member null, which is what live() tests. This comes after the result check
  // so that a refused Connect keeps its stream and the caller can still close it.
  return std::move(stream);
}

Result<std::unique_ptr<Conn>> Dial(const Settings& settings) {
  const Endpoint& endpoint = settings.Address;
  auto s = dial(endpoint.network, endpoint.address, kDialTimeout);
  if (!s) {
    Error cause = s.error();
    // Both kinds are attached, so a caller can test for ErrNotReachable as well as for the
    // underlying cause, such as a time-out.
    return fail(Error::compose(fmt::format("{} ({} {}): {}", ErrNotReachable.text, endpoint.network,
                                           endpoint.address, cause.text()),
                               {Error(ErrNotReachable), cause}));
  }
  return std::make_unique<Conn>(std::move(*s), settings);
}

Result<std::vector<Device>> ListDevices(const Settings& settings) {
  VK_ASSIGN_OR_RETURN(auto conn, Dial(settings));
  auto devices = conn->ListDevices();
  conn->Close();
  return devices;
}

Result<std::unique_ptr<Stream>> ConnectPort(const Settings& settings, std::int64_t deviceID,
                                            std::uint16_t port) {
  VK_ASSIGN_OR_RETURN(auto conn, Dial(settings));
  auto stream = conn->Connect(deviceID, port);
  // On success the Conn no longer owns the stream, so its destruction here does not end the
  // tunnel.
  if (!stream) conn->Close();
  return stream;
}

}  // namespace velkaro::usbmux
