// Exchange-level behaviour of the whole simulator: every reply on any connection is counted, can
// be dropped (the connection closes instead) or stalled (held while the connection stays open),
// and waits the latency first; a relay slow to open its port refuses the first connections.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "device/open.h"
#include "lockdown/client.h"
#include "plistx/plist.h"
#include "services/analytics.h"
#include "services/apps.h"
#include "services/call.h"
#include "services/diagnostics.h"
#include "services/errors.h"
#include "usbmux/conn.h"
#include "with_phones.h"

namespace velkaro::devsim {
namespace {

using testing::kAnna;
using testing::kBen;

class Exchanges : public testing::WithPhones {
 protected:
  std::unique_ptr<lockdown::Client> open(const testing::SamplePhone& p) {
    lockdown::Pairing state;
    pair(p, state);
    auto client = device::Open(mux, p.deviceID, p.udid, "USB");
    EXPECT_TRUE(client) << client.error().text();
    return client ? std::move(*client) : nullptr;
  }
};

TEST_F(Exchanges, EveryReplyOfEveryLayerCounts) {
  auto client = open(kBen);
  ASSERT_NE(client, nullptr);
  sim().resetExchanges();
  ASSERT_TRUE(usbmux::Dial(mux).value()->ListDevices());  // 1 multiplexer reply
  ASSERT_TRUE(client->GetValue("", "SerialNumber"));   // 1 lockdown reply
  // StartService, Connect, then one relay reply per request and the goodbye.
  auto relay = services::OpenDiagnostics(*client).value();
  ASSERT_TRUE(relay.All());
  ASSERT_TRUE(relay.IORegistry("", "", "AppleSmartBattery"));
  ASSERT_TRUE(relay.Close());
  EXPECT_EQ(sim().exchangeCount(), 2u + 2u + 3u);
  EXPECT_TRUE(client->Close());
}

TEST_F(Exchanges, DropClosesTheConnectionAtThatExchangeOnly) {
  auto client = open(kBen);
  ASSERT_NE(client, nullptr);
  auto relay = services::OpenDiagnostics(*client).value();
  sim().resetExchanges();
  sim().planExchangeFault(2, Fault::Drop);
  ASSERT_TRUE(relay.All());
  auto dropped = relay.All();
  ASSERT_FALSE(dropped);
  EXPECT_TRUE(is(dropped.error(), ErrEOF) || is(dropped.error(), ErrUnexpectedEOF))
      << dropped.error().text();
  EXPECT_TRUE(relay.Broken());
  EXPECT_TRUE(relay.Close());  // no goodbye on a broken client, so nothing more is counted
  // The lockdown connection is another connection and goes on.
  EXPECT_TRUE(client->GetValue("", "SerialNumber"));
  EXPECT_EQ(sim().exchangeCount(), 3u);

  // A drop in the middle of the crash-report copy: the search ends with the conduit's error.
  sim().resetExchanges();
  sim().clearExchangeFaults();
  sim().planExchangeFault(5, Fault::Drop);
  auto found = services::ReadAnalyticsBattery(*client);
  EXPECT_FALSE(found.Battery);
  EXPECT_TRUE(client->Close());
}

TEST_F(Exchanges, StallHoldsTheReplyUntilTheClientGivesUp) {
  auto client = open(kAnna);
  ASSERT_NE(client, nullptr);
  auto stream = client->OpenService("com.apple.mobile.diagnostics_relay").value();
  sim().resetExchanges();
  sim().planExchangeFault(1, Fault::Stall);
  auto held = services::callTimeout(*stream, {{"Request", "All"}}, std::chrono::milliseconds(300));
  ASSERT_FALSE(held);
  // A time-out, not an end of stream: the phone kept the connection open.
  EXPECT_TRUE(isTimeout(held.error())) << held.error().text();
  stream->close();
  // The stalled connection ends with the client's close; the next exchange is answered.
  EXPECT_TRUE(client->GetValue("", "SerialNumber"));
  EXPECT_EQ(sim().exchangeCount(), 2u);
  EXPECT_TRUE(client->Close());
}

TEST_F(Exchanges, LatencyWaitsBeforeEveryServiceReply) {
  auto client = open(kBen);
  ASSERT_NE(client, nullptr);
  auto relay = services::OpenDiagnostics(*client).value();
  sim().setLatency(std::chrono::milliseconds(40));
  const auto started = Clock::now();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(relay.All());
  EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(120));
  sim().setLatency({});
  EXPECT_TRUE(relay.Close());
  EXPECT_TRUE(client->Close());
}

// A copy of Anna with the "services" entry of its phone.json set by the test.
class TunedAnna : public test_support::SimulatorTest {
 protected:
  void SetUp() override {}  // each test starts the simulator with its own settings
  void start(nlohmann::json services) {
    std::string t = (std::filesystem::temp_directory_path() / "velkaro-tuned-XXXXXX").string();
    ASSERT_NE(::mkdtemp(t.data()), nullptr);
    dir = t;
    const auto anna = sampleFixtures() / "phones" / "anna-iphone-13";
    std::filesystem::create_directories(dir / "phones");
    std::filesystem::copy(anna, dir / "phones" / "anna", std::filesystem::copy_options::recursive);
    nlohmann::json phone = nlohmann::json::parse(std::ifstream(anna / "phone.json"));
    phone["services"] = std::move(services);
    std::ofstream(dir / "phones" / "anna" / "phone.json") << phone.dump();
    startSimulator(dir);
    lockdown::Pairing state;
    ASSERT_TRUE(device::Pair(mux, kAnna.deviceID, kAnna.udid, "USB", &state));
    client = device::Open(mux, kAnna.deviceID, kAnna.udid, "USB").value();
  }
  void TearDown() override {
    if (client) {
      EXPECT_TRUE(client->Close());
    }
    stopSimulator();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<lockdown::Client> client;
};

TEST_F(TunedAnna, RelayRefusesTheFirstConnectionsWithResultThree) {
  start({{"relayRefusals", 2}});
  std::vector<Clock::duration> pauses;
  services::LockdownHost host(*client);
  auto relay = services::OpenDiagnostics(host, [&](Clock::duration d) { pauses.push_back(d); });
  ASSERT_TRUE(relay) << relay.error().text();
  EXPECT_EQ(pauses.size(), 2u);
  EXPECT_TRUE(relay->IORegistry("", "", "AppleSmartBattery"));
  EXPECT_TRUE(relay->Close());
}

TEST_F(TunedAnna, AppListFailsPartWay) {
  start({{"browseBatch", 7}, {"browseError", "ApplicationLookupFailed"}});
  auto listing = services::ListApps(*client);
  ASSERT_TRUE(listing.Err);
  EXPECT_EQ(listing.Err->text(), "installation_proxy: ApplicationLookupFailed");
  EXPECT_EQ(listing.Apps.size(), 7u);  // what the first reply brought
}

}  // namespace
}  // namespace velkaro::devsim
