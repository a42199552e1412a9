/*
 * Opens the mover service and waits for its four-byte answer; a failed read or any other bytes
 * become an error.
 */
#include "services/crash_mover.h"

#include <fmt/format.h>

#include <array>

#include "base/quote.h"

namespace velkaro::services {

Result<void> MoveCrashReports(ServiceHost& host) {
  VK_ASSIGN_OR_RETURN(std::unique_ptr<Stream> stream, host.OpenService(kMoverService));
  std::array<std::uint8_t, 4> reply{};
  Result<void> got;
  {
    DeadlineScope deadline(*stream, kMoverTimeout);
    got = stream->readFull(reply);
  }
  stream->close();
  // Looked at only after the close, so that a failed read closes the stream too.
  if (!got) return failWrap("crashreportmover", got.error());
  if (asChars(reply) != "ping")
    return fail(fmt::format("crashreportmover: unexpected reply {}", quoted(asChars(reply))));
  return {};
}

}  // namespace velkaro::services
