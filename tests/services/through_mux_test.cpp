// The service clients on a real lockdown client whose services are reached through the
// simulator's multiplexer, as on a phone: the relay's port refused by the multiplexer until the
// older name is tried, and the availability of a prohibited service.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "devsim/sample_phones.h"
#include "lockdown/client.h"
#include "plistx/plist.h"
#include "services/availability.h"
#include "services/diagnostics.h"
#include "support/simulator_test.h"

namespace velkaro::services {
namespace {

// The UDID alone, because lockdown::Connect takes a device's UDID and its ID as separate
// arguments.
constexpr const char* kAnna = devsim::kAnna.udid;
constexpr std::int64_t kAnnaID = devsim::kAnna.deviceID;
constexpr std::uint16_t kRelayPort = 49400, kOldRelayPort = 49401;

// A lockdown service without sessions that starts services by a table of name to port or refusal.
class PlainLockdown {
 public:
  // Both tables are filled by the test without taking the mutex, so they must be complete before a
  // client connects and serve starts to read them.
  std::map<std::string, std::uint16_t> ports;
  std::map<std::string, std::string> refusals;

  // Answers one connection until a read or write fails, which is how the loop ends when the client
  // closes. Each reply repeats the request's name. A request other than QueryType and StartService
  // gets nothing more than that, so it counts as accepted.
  void serve(Stream& s) {
    for (;;) {
      auto req = plistx::ReadFramed(s);
      if (!req) return;
      const std::string name = text(*req, "Request");
      plistx::Dictionary reply{{"Request", name}};
      if (name == "QueryType") reply["Type"] = "com.apple.mobile.lockdown";
      if (name == "StartService") {
        const std::string service = text(*req, "Service");
        // Held to the end of this block, so the reply is written to the stream after the mutex is
        // released.
        std::lock_guard lock(mu);
        // Recorded before the outcome is chosen, so refused starts and repeated attempts show up
        // in the list too.
        started.push_back(service);
        // A refusal wins over a port when a service stands in both tables.
        if (refusals.contains(service)) {
          reply["Error"] = refusals[service];
        } else if (ports.contains(service)) {
          reply["Service"] = service;
          reply["Port"] = static_cast<std::int64_t>(ports[service]);
        } else {
          reply["Error"] = "InvalidService";
        }
      }
      if (!plistx::WriteFramed(s, plistx::Value(reply))) return;
    }
  }

  std::vector<std::string> startedServices() {
    std::lock_guard lock(mu);
    return started;
  }

 private:
  // A missing key and a value that is no string both read as empty text, so a malformed request is
  // still answered rather than ending the connection.
  static std::string text(const plistx::Dictionary& d, const char* key) {
    const plistx::Value* v = plistx::find(d, key);
    return v ? plistx::String(*v).value_or("") : "";
  }
  std::mutex mu;
  std::vector<std::string> started;
};

class ThroughMux : public test_support::SimulatorTest {
 protected:
  // The simulator has to run first, since sim() goes through the harness that startSimulator
  // creates. The handler captures this fixture, and the base's TearDown stops the simulator before
  // `phone` is destroyed.
  void SetUp() override {
    startSimulator();
    sim().servePort(
        lockdown::kLockdownPort, [this](const devsim::Phone&, Stream& s) { phone.serve(s); },
        kAnna);
  }

  PlainLockdown phone;
};

TEST_F(ThroughMux, RelayPortRefusedUntilTheOlderName) {
  phone.ports["com.apple.mobile.diagnostics_relay"] = kRelayPort;  // nobody listens there
  phone.ports["com.apple.iosdiagnostics.relay"] = kOldRelayPort;
  std::vector<plistx::Dictionary> seen;
  // The handler appends to `seen` while the test's own thread is busy with the client, hence the
  // mutex.
  std::mutex seenMu;
  harness->sim().servePort(
      kOldRelayPort,
      [&](const devsim::Phone&, Stream& s) {
        // Every request gets the same reply, Goodbye included, so one handler serves both All and
        // Close.
        for (;;) {
          auto req = plistx::ReadFramed(s);
          if (!req) return;
          {
            std::lock_guard lock(seenMu);
            seen.push_back(*req);
          }
          (void)plistx::WriteFramed(
              s, plistx::Value(plistx::Dictionary{
                     {"Status", "Success"},
                     {"Diagnostics", plistx::Dictionary{{"GasGauge", plistx::Dictionary{}}}}}));
        }
      },
      kAnna);

  auto client = lockdown::Connect(mux, kAnnaID, kAnna, "USB");
  ASSERT_TRUE(client) << client.error().text();
  // The time covers OpenDiagnostics alone, without the connection to lockdown.
  const auto started = Clock::now();
  auto relay = OpenDiagnostics(**client);
  const auto waited = Clock::now() - started;
  ASSERT_TRUE(relay) << relay.error().text();
  EXPECT_GE(waited, std::chrono::seconds(2)) << "two waits of a second between the attempts";
  // Lockdown grants the newer name each time, but its port is refused. Three attempts with a
  // one-second wait between them make the two seconds above, and then the older name is started
  // once.
  EXPECT_THAT(phone.startedServices(), ::testing::ElementsAre("com.apple.mobile.diagnostics_relay",
                                                              "com.apple.mobile.diagnostics_relay",
                                                              "com.apple.mobile.diagnostics_relay",
                                                              "com.apple.iosdiagnostics.relay"));
  auto all = relay->All();
  ASSERT_TRUE(all) << all.error().text();
  EXPECT_TRUE(all->contains("GasGauge"));
  EXPECT_TRUE(relay->Close());
  EXPECT_TRUE((*client)->Close());
  harness.reset();  // ends the relay's connection so that `seen` is complete
  // One request came from All and one from Close. The comparison below takes the whole dictionary,
  // so an extra key in the farewell would fail it.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], (plistx::Dictionary{{"Request", "Goodbye"}}));
}

TEST_F(ThroughMux, Availability) {
  phone.refusals["com.apple.afc2"] = "ServiceProhibited";
  phone.ports["com.apple.afc"] = kRelayPort;  // started, though nobody listens
  auto client = lockdown::Connect(mux, kAnnaID, kAnna, "USB");
  ASSERT_TRUE(client) << client.error().text();
  auto afc2 = ServiceAvailable(**client, "com.apple.afc2");
  // A prohibited service is an answer, not a failure: the call succeeds and holds false.
  ASSERT_TRUE(afc2) << afc2.error().text();
  EXPECT_FALSE(*afc2);
  auto afc = ServiceAvailable(**client, "com.apple.afc");
  ASSERT_TRUE(afc) << afc.error().text();
  // Lockdown's agreement to start the service is enough for true; that nothing answers on the port
  // does not count.
  EXPECT_TRUE(*afc);
  // The refusal in between leaves the lockdown connection usable.
  EXPECT_FALSE((*client)->Broken());
}

}  // namespace
}  // namespace velkaro::services
