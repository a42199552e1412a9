// The simulator's answers to each request, and the strict check of what the client sent.
#include <fmt/format.h>

#include <array>

#include "devsim/mux_wire.h"
#include "devsim/session.h"
#include "devsim/simulator.h"
#include "plistx/plist.h"

namespace velkaro::devsim {
namespace {

// The real service answers an unusable pair-record name with EINVAL.
constexpr std::int64_t kInvalidArgument = 22;

// A missing key and a value of another type both give nullopt, so callers cannot tell them apart.
std::optional<std::string> stringEntry(const plistx::Dictionary& d, std::string_view key) {
  const plistx::Value* v = plistx::find(d, key);
  const std::string* s = v ? v->get<std::string>() : nullptr;
  return s ? std::optional(*s) : std::nullopt;
}

// Accepts signed and unsigned integer values alike; other types count as missing.
std::optional<std::int64_t> intEntry(const plistx::Dictionary& d, std::string_view key) {
  const plistx::Value* v = plistx::find(d, key);
  return v && (v->holds<std::int64_t>() || v->holds<std::uint64_t>()) ? plistx::Int(*v)
                                                                      : std::nullopt;
}

// Everything a correct client puts into every request.
Result<plistx::Dictionary> checkRequest(const RawRequest& raw, std::uint32_t expectedTag) {
  // The header is checked before the payload, and the first failure is the only one reported for a
  // request.
  if (raw.version != 1) return fail(fmt::format("header version {} (want 1)", raw.version));
  if (raw.type != 8) return fail(fmt::format("message type {} (want 8, property list)", raw.type));
  if (raw.tag != expectedTag)
    return fail(fmt::format("tag {} (want {}, one more than the last)", raw.tag, expectedTag));
  if (!asChars(raw.payload).starts_with("<?xml"))
    return fail("payload is not an XML property list");
  auto req = plistx::Decode(raw.payload);
  if (!req) return failWrap("payload", req.error());
  if (!stringEntry(*req, "MessageType")) return fail("MessageType missing or not a string");
  auto prog = stringEntry(*req, "ProgName");
  if (!prog || prog->empty()) return fail("ProgName missing or empty");
  // Derived from ProgName: a client named "demo" must send "demo-1.0".
  if (stringEntry(*req, "ClientVersionString") != *prog + "-1.0")
    return fail(fmt::format("ClientVersionString is not {:?}", *prog + "-1.0"));
  if (intEntry(*req, "kLibUSBMuxVersion") != 3) return fail("kLibUSBMuxVersion is not 3");
  if (plistx::find(*req, "BundleID")) {
    auto bundle = stringEntry(*req, "BundleID");
    if (!bundle || bundle->empty()) return fail("BundleID present but not a non-empty string");
  }
  return req;
}

}  // namespace

void Simulator::serve(Session& s) {
  std::uint32_t expectedTag = 1;
  for (;;) {
    auto raw = readRequest(*s.stream);
    if (!raw) {
      if (!is(raw.error(), ErrEOF) && !is(raw.error(), ErrClosed))
        reportProtocolError(fmt::format("reading request: {}", raw.error().text()));
      return;
    }
    auto req = checkRequest(*raw, expectedTag);
    // Follows the tag just received, even a wrong one, so one jump is reported once: after tags 1
    // and 5 the next expected tag is 6.
    expectedTag = raw->tag + 1;
    if (!req) {
      reportProtocolError(req.error().text());
      // A bad request is answered with result 1 and the connection stays open, so the client can
      // send another.
      if (!replyResult(s, raw->tag, 1)) return;
      continue;
    }
    if (!dispatch(s, raw->tag, *req)) return;
  }
}

// Relies on checkRequest having found a MessageType string; without that the dereference below
// would be undefined. A false return makes serve end and the session's stream close.
bool Simulator::dispatch(Session& s, std::uint32_t tag, const plistx::Dictionary& req) {
  std::string type = *stringEntry(req, "MessageType");
  if (type == "ListDevices") {
    plistx::Array list;
    {
      // The list is a snapshot taken under one lock. The reply has to come after the lock is
      // released, because beginExchange takes mu again and the mutex is not recursive.
      std::lock_guard lock(mu);
      for (const auto& [id, ref] : links)
        if (attached[id]) list.emplace_back(attachedNotice(ref));
    }
    return reply(s, tag, {{"DeviceList", std::move(list)}});
  }
  if (type == "ReadBUID") {
    auto buid = pairStore.buid();
    if (!buid) {
      // Printed but not recorded as a protocol error, since the client's request was correct.
      fmt::print(stderr, "velkaro-devsim: BUID: {}\n", buid.error().text());
      return replyResult(s, tag, 1);
    }
    return reply(s, tag, {{"BUID", *buid}});
  }
  if (type == "ReadPairRecord" || type == "SavePairRecord" || type == "DeletePairRecord") {
    return servePairRecords(s, tag, type, req);
  }
  if (type == "Listen") {
    serveListen(s, tag);
    return false;
  }
  if (type == "Connect") return serveConnect(s, tag, req);
  reportProtocolError(fmt::format("unknown MessageType {:?}", type));
  return replyResult(s, tag, 1);
}

bool Simulator::servePairRecords(Session& s, std::uint32_t tag, std::string_view type,
                                 const plistx::Dictionary& req) {
  auto udid = stringEntry(req, "PairRecordID");
  if (!udid) {
    reportProtocolError(fmt::format("{} without a PairRecordID string", type));
    return replyResult(s, tag, 1);
  }
  // Answered with an error number but not recorded as a protocol error. The check comes before any
  // use of the store, so the three request types share it.
  if (!PairStore::validUdid(*udid)) return replyResult(s, tag, kInvalidArgument);

  if (type == "ReadPairRecord") {
    auto record = pairStore.read(*udid);
    // Any failed read is answered with result 2, whatever its cause.
    if (!record) return replyResult(s, tag, 2);
    return reply(s, tag, {{"PairRecordData", std::move(*record)}});
  }
  if (type == "DeletePairRecord") {
    // The outcome of remove is not looked at, so the client gets 0 either way.
    pairStore.remove(*udid);
    return replyResult(s, tag, 0);
  }
  const plistx::Value* data = plistx::find(req, "PairRecordData");
  const Bytes* bytes = data ? data->get<Bytes>() : nullptr;
  if (!bytes || !intEntry(req, "DeviceID")) {
    reportProtocolError("SavePairRecord needs PairRecordData (data) and DeviceID (integer)");
    return replyResult(s, tag, 1);
  }
  // Decoded only to check that it is a property list; the store is given the bytes as the client
  // sent them.
  if (auto decoded = plistx::Decode(*bytes); !decoded) {
    reportProtocolError(fmt::format("SavePairRecord: PairRecordData: {}", decoded.error().text()));
    return replyResult(s, tag, 1);
  }
  auto saved = pairStore.save(*udid, *bytes);
  if (!saved) fmt::print(stderr, "velkaro-devsim: save pair record: {}\n", saved.error().text());
  return replyResult(s, tag, saved ? 0 : 1);
}

void Simulator::serveListen(Session& s, std::uint32_t tag) {
  // The result must reach the client before the first notice, and it has to be sent before mu is
  // taken below, since reply locks mu itself.
  if (!replyResult(s, tag, 0)) return;
  {
    // Under the state lock, so no attach or detach can slip between the announcements of the
    // devices already attached and the subscription.
    std::lock_guard lock(mu);
    std::lock_guard w(s.writeMu);
    for (const auto& [id, ref] : links)
      if (attached[id]) (void)writeMessage(*s.stream, 0, attachedNotice(ref));
    subscribers.push_back(&s);
  }
  // A subscribed client only listens; it ends the subscription by closing the connection.
  std::array<std::uint8_t, 256> buf{};
  for (;;) {
    auto n = s.stream->readSome(buf);
    if (!n) break;
    reportProtocolError("bytes sent on a listening connection");
  }
  // Needed before returning, because the session can be freed once its thread ends and subscribers
  // holds a bare pointer. If notifyLocked has already dropped it, the erase finds nothing.
  std::lock_guard lock(mu);
  std::erase(subscribers, &s);
}

bool Simulator::serveConnect(Session& s, std::uint32_t tag, const plistx::Dictionary& req) {
  auto deviceId = intEntry(req, "DeviceID");
  auto swapped = intEntry(req, "PortNumber");
  if (!deviceId || !swapped || *swapped < 0 || *swapped > 0xffff) {
    reportProtocolError("Connect needs DeviceID and a 16-bit PortNumber");
    return replyResult(s, tag, 1);
  }
  // The client sends the port with its two bytes swapped. Lockdown's 62078 is 0xF27E and arrives
  // as 0x7EF2, or 32498; swapping the bytes back gives 62078.
  auto port = static_cast<std::uint16_t>(((*swapped & 0xff) << 8) | ((*swapped >> 8) & 0xff));
  const Phone* phone = nullptr;
  PortHandler handler;
  {
    std::lock_guard lock(mu);
    auto ref = links.find(*deviceId);
    if (ref != links.end() && attached[*deviceId]) {
      phone = ref->second.phone;
      // A handler for this very phone wins over one registered with an empty udid for every phone.
      // The handler is copied, so it runs without mu, and a later stopServing does not affect this
      // connection.
      auto h = handlers.find({phone->udid, port});
      if (h == handlers.end()) h = handlers.find({std::string(), port});
      if (h != handlers.end()) handler = h->second;
    }
  }
  // An unknown DeviceID and a detached link give the same result, 2.
  if (!phone) return replyResult(s, tag, 2);
  if (!handler) return replyResult(s, tag, 3);
  // After this result the stream carries the port's own traffic, so the handler starts only once
  // it is written, and serve must not read further requests from it.
  if (!replyResult(s, tag, 0)) return false;
  handler(*phone, *s.stream);
  return false;
}

}  // namespace velkaro::devsim
