// Services: StartService (with the escrow-bag retry), DialService and OpenService.
#include <fmt/format.h>

#include "lockdown/client.h"
#include "lockdown/errors.h"
#include "lockdown/tls_client.h"
#include "plistx/plist.h"
#include "usbmux/conn.h"

namespace velkaro::lockdown {

Result<ServiceInfo> Client::StartService(std::string_view name) {
  // Kept as a named dictionary because the same request may go out twice, the second time with the
  // escrow bag added.
  plistx::Dictionary request{{"Request", "StartService"}, {"Service", std::string(name)}};
  VK_ASSIGN_OR_RETURN(Reply reply, call(request));
  // A device locked since boot keeps some services closed until it sees the escrow bag that it
  // gave us when pairing.
  if (reply.refusal && deviceCode(*reply.refusal) == "EscrowLocked" && rec &&
      !rec->EscrowBag.empty()) {
    request["EscrowBag"] = rec->EscrowBag;
    // There is a single retry, and its reply replaces the first, so the checks below judge the
    // newer one. A second EscrowLocked ends as an ordinary refusal.
    VK_ASSIGN_OR_RETURN(reply, call(std::move(request)));
  }
  if (reply.refusal) {
    std::string_view code = deviceCode(*reply.refusal);
    if (code == "InvalidService" || code == "ServiceProhibited")
      return fail(::velkaro::Error::compose(
          fmt::format("{}: {} ({})", ErrServiceNotAllowed.text, name, code),
          {ErrServiceNotAllowed}));
    return fail(*reply.refusal);
  }

  // The echo is optional: a reply without a Service string passes, and only a differing name
  // fails.
  const plistx::Value* echoed = plistx::find(reply.dict, "Service");
  const std::string* got = echoed ? echoed->get<std::string>() : nullptr;
  if (got && *got != name)
    return fail(breakWith(::velkaro::Error::compose(
        fmt::format("{}: started {}, got reply for {}", ErrConnectionUnusable.text, name, *got),
        {ErrConnectionUnusable})));

  const plistx::Value* portValue = plistx::find(reply.dict, "Port");
  // A missing or unreadable port becomes 0 and fails the range check. That check also keeps the
  // cast below exact, since 65536 would wrap to 0.
  std::int64_t port = portValue ? plistx::Int(*portValue).value_or(0) : 0;
  if (port < 1 || port > 65535)
    return fail(fmt::format("lockdown: service {} returned no port", name));

  const plistx::Value* ssl = plistx::find(reply.dict, "EnableServiceSSL");
  return ServiceInfo{std::string(name), static_cast<std::uint16_t>(port),
                     ssl && plistx::Bool(*ssl)};
}

// Opens a new connection to the service's port. Without TLS the raw stream is returned as it is.
Result<std::unique_ptr<Stream>> Client::DialService(const ServiceInfo& service) {
  VK_ASSIGN_OR_RETURN(auto stream, usbmux::ConnectPort(mux, dev.DeviceID, service.port));
  if (!service.tls) return stream;
  // The record supplies both the host identity and the root that ClientTLS needs. The stream is
  // still owned here, so it is closed here; once moved into ClientTLS, that function closes it on
  // failure.
  if (!rec) {
    stream->close();
    return fail("lockdown: service needs TLS but there is no pair record");
  }
  auto secured = ClientTLS(std::move(stream), *rec);
  if (!secured) return failWrap(fmt::format("service {} TLS", service.name), secured.error());
  return std::unique_ptr<Stream>(std::move(*secured));
}

Result<std::unique_ptr<Stream>> Client::OpenService(std::string_view name) {
  VK_ASSIGN_OR_RETURN(ServiceInfo service, StartService(name));
  return DialService(service);
}

}  // namespace velkaro::lockdown
