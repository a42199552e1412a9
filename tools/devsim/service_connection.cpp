#include "devsim/service_connection.h"

#include <fmt/format.h>

#include "devsim/lockdown_wire.h"
#include "plistx/plist.h"

namespace velkaro::devsim {

std::optional<plistx::Dictionary> ServiceConnection::readRequest() {
  auto req = plistx::ReadFramed(stream);
  if (req) return std::move(*req);
  if (!is(req.error(), ErrEOF) && !is(req.error(), ErrClosed))
    protocolError(fmt::format("reading request: {}", req.error().text()));
  return std::nullopt;
}

bool ServiceConnection::reply(const plistx::Dictionary& answer) {
  if (Fault broken = sim.beginExchange(); broken != Fault::None) {
    sim.breakExchange(stream, broken);
    return false;
  }
  // Framed like lockdown's replies, in XML as the phone writes it.
  return writeLockdownReply(stream, answer, Fault::None).has_value();
}

bool ServiceConnection::replyBytes(ByteView bytes) {
  if (Fault broken = sim.beginExchange(); broken != Fault::None) {
    sim.breakExchange(stream, broken);
    return false;
  }
  return stream.writeAll(bytes).has_value();
}

void ServiceConnection::protocolError(const std::string& what) {
  sim.reportProtocolError(fmt::format("{} of {}: {}", service, phone.udid, what));
}

}  // namespace velkaro::devsim
