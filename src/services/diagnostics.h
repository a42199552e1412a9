// DiagnosticsClient: the diagnostics relay, through which the host reads IORegistry entries,
// the "All" summary and MobileGestalt answers, and sends raw queries.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"
#include "lockdown/client.h"
#include "plistx/value.h"
#include "services/service_host.h"

namespace velkaro::services {

inline constexpr std::chrono::seconds kDiagnosticsTimeout{30};
inline constexpr std::chrono::seconds kQueryTimeout{60};
inline constexpr std::string_view kRelayService = "com.apple.mobile.diagnostics_relay";
inline constexpr std::string_view kRelayFallbackService = "com.apple.iosdiagnostics.relay";
// The relay's port may not accept connections yet right after the start.
inline constexpr int kRelayAttempts = 3;
inline constexpr std::chrono::seconds kRelayRetryWait{1};

class DiagnosticsClient {
 public:
  explicit DiagnosticsClient(std::unique_ptr<Stream> c);
  ~DiagnosticsClient();
  DiagnosticsClient(DiagnosticsClient&&) noexcept = default;
  DiagnosticsClient& operator=(DiagnosticsClient&&) noexcept = default;

  // Any of plane, entry name and entry class may be empty; empty ones are not sent.
  Result<plistx::Dictionary> IORegistry(std::string_view plane, std::string_view entryName,
                                        std::string_view entryClass);
  Result<plistx::Dictionary> All();
  // The keys the device answered, without the answer's "Status"; ErrGestaltDisabled on systems
  // that switched the queries off.
  Result<plistx::Dictionary> MobileGestalt(const std::vector<std::string>& keys);
  // The caller's request as it is; the whole reply, unchecked.
  Result<plistx::Dictionary> Query(const plistx::Dictionary& request);
  // Says goodbye unless broken, then closes the stream.
  Result<void> Close();

  bool Broken() const { return broken; }

 private:
  // An exchange whose reply must say "Success" and carry a "Diagnostics" dictionary.
  Result<plistx::Dictionary> checked(const plistx::Dictionary& request);
  Result<plistx::Dictionary> exchange(const plistx::Dictionary& request, Clock::duration timeout);

  std::unique_ptr<Stream> c;
  bool broken = false;
  bool closed = false;
};

// How the opening waits between attempts; tests pass one that records instead of sleeping.
using Pause = std::function<void(Clock::duration)>;
void sleepFor(Clock::duration d);

// Starts the relay, retrying while the device refuses its port, then tries the older name once.
// When both fail, the first name's (last) error is given.
Result<DiagnosticsClient> OpenDiagnostics(ServiceHost& host, const Pause& pause = sleepFor);
Result<DiagnosticsClient> OpenDiagnostics(lockdown::Client& client);

}  // namespace velkaro::services
