/*
 * Reads framed requests and sends replies for the service handlers. Both reply methods ask the
 * simulator for a planned fault before sending anything, so a broken exchange replaces the normal
 * reply and ends the connection.
 */
#include "devsim/service_connection.h"

#include <fmt/format.h>

#include <algorithm>

#include "plistx/plist.h"

namespace velkaro::devsim {

std::optional<plistx::Dictionary> ServiceConnection::readRequest() {
  auto req = plistx::ReadFramed(stream);
  if (req) return std::move(*req);
  // The host hanging up is a normal end and stays silent; other read errors are reported.
  if (!is(req.error(), ErrEOF) && !is(req.error(), ErrClosed))
    protocolError(fmt::format("reading request: {}", req.error().text()));
  return std::nullopt;
}

bool ServiceConnection::reply(const plistx::Dictionary& answer) {
  if (ExchangeFault broken = sim.beginExchange(); broken != ExchangeFault::None) {
    sim.breakExchange(stream, broken);
    return false;
  }
  const plistx::Value value(answer);
  auto body = plistx::encodeXML(value);
  // What XML cannot carry (a tampered phone's control characters) goes out as a binary list,
  // which a host reads as well.
  if (!body) body = plistx::encodeBinary(value);
  if (!body) return false;
  Bytes msg(4 + body->size());
  const auto n = static_cast<std::uint32_t>(body->size());
  // The length goes first, high byte first, and does not count itself: a body of 300 bytes starts
  // with 0, 0, 1, 44.
  for (int i = 0; i < 4; ++i) msg[i] = static_cast<std::uint8_t>(n >> (24 - 8 * i));
  std::copy(body->begin(), body->end(), msg.begin() + 4);
  return stream.writeAll(msg).has_value();
}

bool ServiceConnection::replyBytes(ByteView bytes) {
  if (ExchangeFault broken = sim.beginExchange(); broken != ExchangeFault::None) {
    sim.breakExchange(stream, broken);
    return false;
  }
  return stream.writeAll(bytes).has_value();
}

void ServiceConnection::protocolError(const std::string& what) {
  sim.reportProtocolError(fmt::format("{} of {}: {}", service, phone.udid, what));
}

}  // namespace velkaro::devsim
