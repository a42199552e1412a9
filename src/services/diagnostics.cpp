/*
 * Opens the diagnostics relay and exchanges framed dictionaries with it over one stream.
 * IORegistry, All and MobileGestalt build a request and go through checked, which tests the
 * reply's status and unwraps its "Diagnostics" part; Query goes to exchange directly and gets the
 * reply untouched. Two flags govern the stream: broken, set by the first failed exchange, and
 * closed, set by Close. Once either is set, exchange refuses further requests.
 */
#include "services/diagnostics.h"

#include <fmt/format.h>

#include <thread>

#include "base/quote.h"
#include "plistx/plist.h"
#include "services/call.h"
#include "services/errors.h"
#include "usbmux/errors.h"

namespace velkaro::services {
namespace {

// The multiplexer's "connection refused by device": the relay's port is not listening yet.
bool portRefused(const Error& err) {
  const auto* refused = as<usbmux::ResultError>(err);
  return refused && refused->Code == 3;
}

}  // namespace

void sleepFor(Clock::duration d) { std::this_thread::sleep_for(d); }

DiagnosticsClient::DiagnosticsClient(std::unique_ptr<Stream> c) : c(std::move(c)) {}

// A moved-from client holds a null stream, hence the test of c. No goodbye is sent here; only
// Close does that.
DiagnosticsClient::~DiagnosticsClient() {
  if (c && !closed) c->close();
}

Result<plistx::Dictionary> DiagnosticsClient::exchange(const plistx::Dictionary& request,
                                                       Clock::duration timeout) {
  if (broken || closed) return fail(ErrServiceUnusable);
  auto reply = callTimeout(*c, request, timeout);
  // After a failed write or read, a late reply could be taken for the answer to the next request,
  // so the stream is given up for good. A reply with a bad status does not come this way: checked
  // rejects it and the client stays usable.
  if (!reply) broken = true;
  return reply;
}

Result<plistx::Dictionary> DiagnosticsClient::checked(const plistx::Dictionary& request) {
  VK_ASSIGN_OR_RETURN(plistx::Dictionary reply, exchange(request, kDiagnosticsTimeout));
  const std::string status = plistx::StringAt(reply, "Status");
  if (status != "Success")
    return fail(fmt::format("diagnostics {}: status {}", plistx::StringAt(request, "Request"),
                            quoted(status)));
  auto it = reply.find("Diagnostics");
  plistx::Dictionary* diagnostics =
      it == reply.end() ? nullptr : it->second.get<plistx::Dictionary>();
  if (!diagnostics) return fail("diagnostics: response without Diagnostics");
  // Moved out of the local reply, which ends here anyway, to spare a copy of the whole tree.
  return std::move(*diagnostics);
}

Result<plistx::Dictionary> DiagnosticsClient::IORegistry(std::string_view plane,
                                                         std::string_view entryName,
                                                         std::string_view entryClass) {
  plistx::Dictionary request{{"Request", "IORegistry"}};
  if (!plane.empty()) request["CurrentPlane"] = std::string(plane);
  if (!entryName.empty()) request["EntryName"] = std::string(entryName);
  if (!entryClass.empty()) request["EntryClass"] = std::string(entryClass);
  VK_ASSIGN_OR_RETURN(plistx::Dictionary diagnostics, checked(request));
  auto it = diagnostics.find("IORegistry");
  plistx::Dictionary* registry =
      it == diagnostics.end() ? nullptr : it->second.get<plistx::Dictionary>();
  if (!registry) return fail("diagnostics: no IORegistry in response");
  return std::move(*registry);
}

Result<plistx::Dictionary> DiagnosticsClient::All() { return checked({{"Request", "All"}}); }

Result<plistx::Dictionary> DiagnosticsClient::MobileGestalt(const std::vector<std::string>& keys) {
  plistx::Array names(keys.begin(), keys.end());
  VK_ASSIGN_OR_RETURN(
      plistx::Dictionary diagnostics,
      checked({{"Request", "MobileGestalt"}, {"MobileGestaltKeys", std::move(names)}}));
  auto it = diagnostics.find("MobileGestalt");
  plistx::Dictionary* answer =
      it == diagnostics.end() ? nullptr : it->second.get<plistx::Dictionary>();
  if (!answer) return fail("diagnostics: no MobileGestalt in response");
  // This refusal sits inside the answer, beneath an outer status of "Success", so checked has let
  // it through.
  if (plistx::StringAt(*answer, "Status") == "MobileGestaltDeprecated")
    return fail(ErrGestaltDisabled);
  answer->erase("Status");
  return std::move(*answer);
}

Result<plistx::Dictionary> DiagnosticsClient::Query(const plistx::Dictionary& request) {
  return exchange(request, kQueryTimeout);
}

Result<void> DiagnosticsClient::Close() {
  if (!c || closed) return {};
  // Calls callTimeout directly and drops the result: a relay that does not answer the goodbye can
  // delay the close by up to the timeout, but cannot make it fail.
  if (!broken) (void)callTimeout(*c, {{"Request", "Goodbye"}}, kDiagnosticsTimeout);
  c->close();
  closed = true;
  return {};
}

Result<DiagnosticsClient> OpenDiagnostics(ServiceHost& host, const Pause& pause) {
  auto stream = host.OpenService(kRelayService);
  // The first opening counts as attempt 1, so with kRelayAttempts at 3 there are at most three
  // openings and two pauses. An error other than a refused port ends the loop at once and leads to
  // the fallback name.
  for (int attempt = 1; !stream && attempt < kRelayAttempts && portRefused(stream.error());
       ++attempt) {
    pause(kRelayRetryWait);
    stream = host.OpenService(kRelayService);
  }
  if (!stream) {
    auto fallback = host.OpenService(kRelayFallbackService);
    if (!fallback) return fail(stream.error());
    stream = std::move(fallback);
  }
  return DiagnosticsClient(std::move(*stream));
}

Result<DiagnosticsClient> OpenDiagnostics(lockdown::Client& client) {
  LockdownHost host(client);
  return OpenDiagnostics(host);
}

}  // namespace velkaro::services
