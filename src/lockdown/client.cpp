/*
 * Runs request and reply exchanges over one lockdown stream, from connecting to closing. QueryType
 * and Close both go through call, which labels the request, sends it, reads one reply and checks
 * that it matches. A failed write, read or match sets `broken` for good, and later calls are then
 * refused without touching the stream.
 */
#include "lockdown/client.h"

#include <fmt/format.h>

#include "lockdown/errors.h"
#include "plistx/plist.h"
#include "usbmux/conn.h"

namespace velkaro::lockdown {
std::chrono::seconds callTimeout(std::string_view domain) {
  return domain.starts_with("com.apple.disk_usage") ? kDiskUsageTimeout : kCallTimeout;
}

Client::Client(std::unique_ptr<Stream> c, usbmux::Device d, usbmux::Settings m)
    : conn(std::move(c)), dev(std::move(d)), mux(std::move(m)) {}

// Closes the stream without sending StopSession; call Close first to end a session properly.
Client::~Client() {
  if (conn) conn->close();
}

::velkaro::Error Client::breakWith(::velkaro::Error err) {
  broken = true;
  return err;
}

Result<Client::Reply> Client::call(plistx::Dictionary request, Clock::duration timeout) {
  if (broken || !conn) return fail(ErrConnectionUnusable);
  request["Label"] = mux.ProgName;
  // Read now because the request is moved away when it is written.
  const std::string sent = plistx::StringAt(request, "Request");

  Result<plistx::Dictionary> reply;
  {
    DeadlineScope deadline(*conn, timeout);
    if (auto written = plistx::WriteFramed(*conn, plistx::Value(std::move(request))); !written)
      return fail(breakWith(written.error()));
    reply = plistx::ReadFramed(*conn);
  }
  // After a failed exchange the stream may still hold part of a reply or a late one, which the
  // next request would take for its own.
  if (!reply) return fail(breakWith(reply.error()));

  const plistx::Value* answered = plistx::find(*reply, "Request");
  // A reply that names no request is accepted; only a different name, such as QueryType after
  // GetValue, breaks the client.
  if (!sent.empty() && answered && answered->holds<std::string>()) {
    const std::string& got = *answered->get<std::string>();
    if (got != sent)
      return fail(breakWith(::velkaro::Error::compose(
          fmt::format("{}: sent {}, got reply to {}", ErrConnectionUnusable.text, sent, got),
          {ErrConnectionUnusable})));
  }

  Reply out{std::move(*reply), std::nullopt};
  // A refusal is a complete exchange, so the connection stays usable.
  if (std::string code = plistx::StringAt(out.dict, "Error"); !code.empty())
    out.refusal = deviceError(sent, std::move(code));
  return out;
}

Result<std::string> Client::QueryType() {
  VK_ASSIGN_OR_RETURN(Reply reply, call({{"Request", "QueryType"}}));
  if (reply.refusal) return fail(*reply.refusal);
  return plistx::StringAt(reply.dict, "Type");
}

Result<void> Client::Close() {
  if (!conn) return {};
  // StopSession is a courtesy whose outcome is ignored. It has to go out before the stream closes,
  // and a broken client skips it.
  if (!sessionID.empty() && !broken)
    (void)call({{"Request", "StopSession"}, {"SessionID", sessionID}});
  sessionID.clear();
  conn->close();
  conn.reset();
  return {};
}

Result<std::unique_ptr<Client>> Connect(const usbmux::Settings& mux, std::int64_t deviceID,
                                        std::string_view udid, std::string_view connectionType) {
  VK_ASSIGN_OR_RETURN(auto stream, usbmux::ConnectPort(mux, deviceID, kLockdownPort));
  auto client = std::make_unique<Client>(
      std::move(stream), usbmux::Device{deviceID, std::string(udid), std::string(connectionType)},
      mux);
  if (auto type = client->QueryType(); !type) {
    (void)client->Close();
    return fail(type.error());
  }
  return client;
}

}  // namespace velkaro::lockdown
