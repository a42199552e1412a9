// Peak memory of ReadAnalyticsBattery against a running velkaro-devsim whose phone holds large
// analytics logs (devsim_analytics_memory.sh makes one with 15 logs of 32 MiB): the process's
// peak resident set (VmHWM) before and after the search, the logs read and the time taken.
// Usage: USBMUXD_SOCKET_ADDRESS=unix:///path devsim_analytics_memory UDID
#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "device/open.h"
#include "device/pair.h"
#include "lockdown/pairing.h"
#include "services/analytics.h"
#include "usbmux/conn.h"
#include "usbmux/settings.h"

namespace {

using namespace velkaro;

// Peak resident set of this process so far, in KiB.
long peakKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: devsim_analytics_memory UDID\n");
    return 2;
  }
  const std::string udid = argv[1];
  // The simulator's address comes from USBMUXD_SOCKET_ADDRESS, as for the program.
  const usbmux::Settings mux{.Address = usbmux::Address(),
                             .ProgName = "velkaro-bench",
                             .BundleID = "app.velkaro.inspector"};
  auto devices = usbmux::Dial(mux).value()->ListDevices();
  if (!devices) {
    fmt::print(stderr, "list devices: {}\n", devices.error().text());
    return 1;
  }
  std::int64_t deviceID = 0;
  for (const auto& d : *devices)
    if (d.UDID == udid) deviceID = d.DeviceID;
  if (deviceID == 0) {
    fmt::print(stderr, "no device {}\n", udid);
    return 1;
  }
  lockdown::Pairing state;
  if (auto paired = device::Pair(mux, deviceID, udid, "USB", &state); !paired) {
    fmt::print(stderr, "pair: {}\n", paired.error().text());
    return 1;
  }
  auto client = device::Open(mux, deviceID, udid, "USB");
  if (!client) {
    fmt::print(stderr, "open: {}\n", client.error().text());
    return 1;
  }

  const long before = peakKiB();
  const auto started = std::chrono::steady_clock::now();
  auto found = services::ReadAnalyticsBattery(**client);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const long after = peakKiB();
  (void)(*client)->Close();

  fmt::print("logs read: {}\n", found.Scan.Read.size());
  fmt::print("outcome: {}\n", found.Err ? found.Err->text() : "battery values found");
  fmt::print("time: {:.2f} s\n", seconds);
  fmt::print("peak resident set before the search: {:.1f} MiB\n", before / 1024.0);
  fmt::print("peak resident set after the search:  {:.1f} MiB\n", after / 1024.0);
  fmt::print("growth during the search:            {:.1f} MiB\n", (after - before) / 1024.0);
  return 0;
}
