// openDevice against the simulator: which device it takes, the pairing loop with its lines on
// standard error and its waits, and the errors it gives.
#include "cli/open_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "devsim/sample_phones.h"
#include "lockdown/errors.h"
#include "slurp.h"
#include "support/simulator_test.h"
#include "usbmux/errors.h"

namespace velkaro::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Opens simulated phones through openDevice while recording what it prints to standard error and
// how long it asks to wait. The wait callback returns at once, so pairing scripts with several
// steps run without delay. Each test starts the simulator itself, because one of them first needs
// none and then needs a changed copy of the sample phones. That copy is removed only after the
// simulator has stopped.
constexpr const char* kClara = devsim::kClara.udid;  // locked:2, pending:3, trusted

struct Opened {
  Result<OpenedDevice> result;
  std::string err;
  std::vector<std::chrono::milliseconds> waits;
};

Opened open(const usbmux::Settings& mux, std::string_view lang, std::string_view udid) {
  Io io{std::tmpfile(), std::tmpfile(), processEnv(), mux};
  std::vector<std::chrono::milliseconds> waits;
  // Keeps the requested length of each wait, so a test can check both their number and their
  // duration. True tells the loop to carry on.
  auto result = openDevice(lang, udid, io, [&](std::stop_token, std::chrono::milliseconds d) {
    waits.push_back(d);
    return true;
  });
  // No test here looks at standard output, so it is closed unread.
  std::fclose(io.out);
  return {std::move(result), slurp(io.err), waits};
}

// The sample phones, with the pairing script of the locked phone replaced.
fs::path fixturesWithClaraPairing(const std::string& script) {
  // The path is the same on each run, so leftovers of an earlier run are deleted before copying.
  // The caller owns the returned folder and has to remove it.
  fs::path dir = fs::temp_directory_path() / "velkaro-open-device-fixtures";
  fs::remove_all(dir);
  fs::copy(devsim::sampleFixtures(), dir, fs::copy_options::recursive);
  fs::path phone = dir / "phones" / "clara-iphone-14-pro" / "phone.json";
  std::stringstream text;
  text << std::ifstream(phone).rdbuf();
  std::string json = text.str();
  const std::string old = "\"locked:2,pending:3,trusted\"";
  // If the sample no longer holds the old script, find gives npos and replace throws, so the test
  // cannot quietly run with the unchanged script.
  json.replace(json.find(old), old.size(), "\"" + script + "\"");
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // simulator reads it.
  std::ofstream(phone, std::ios::trunc) << json;
  return dir;
}

class OpenDeviceTest : public test_support::SimulatorTest {
 protected:
  // Empty on purpose, so that no simulator runs before a test calls serve.
  void SetUp() override {}  // each test serves the phones it needs
  void serve(const fs::path& fixtures = devsim::sampleFixtures()) { startSimulator(fixtures); }
  Opened open(std::string_view lang, std::string_view udid) {
    // The qualified name is needed because the member function hides the free one.
    return ::velkaro::cli::open(mux, lang, udid);
  }
  void TearDown() override {
    // The simulator has to stop before the folder it serves from disappears. copiedFixtures stays
    // empty in tests that use the samples directly.
    stopSimulator();
    if (!copiedFixtures.empty()) fs::remove_all(copiedFixtures);
  }

  fs::path copiedFixtures;
};

TEST_F(OpenDeviceTest, LockedUntrustedPhoneIsAskedUntilItTrusts) {
  serve();
  Opened o = open("en", kClara);
  ASSERT_TRUE(o.result) << o.result.error().text();
  EXPECT_EQ(o.result->device.UDID, kClara);
  EXPECT_FALSE(o.result->client->SessionID().empty());
  EXPECT_EQ(o.err,
            "The device does not trust this computer yet; asking to pair…\n"
            "Unlock the iPhone's screen first to pair it\n"
            "Unlock the iPhone's screen first to pair it\n"
            "Tap “Trust” on the iPhone and enter its passcode\n"
            "Tap “Trust” on the iPhone and enter its passcode\n"
            "Tap “Trust” on the iPhone and enter its passcode\n");
  // The script gives locked twice and pending three times before trusted, so there are five waits
  // of two seconds and none after the attempt that succeeds.
  EXPECT_EQ(o.waits, std::vector<std::chrono::milliseconds>(5, 2s));
  (void)o.result->client->Close();

  // Trusted now: the next open needs no pairing and says nothing.
  Opened again = open("en", kClara);
  // The same simulator still runs, so the trust gained by the first open is what is being tested
  // here.
  ASSERT_TRUE(again.result) << again.result.error().text();
  EXPECT_EQ(again.err, "");
  (void)again.result->client->Close();
}

TEST_F(OpenDeviceTest, WithoutUdidTheFirstUsbDevice) {
  serve();
  Opened o = open("de", "");
  ASSERT_TRUE(o.result) << o.result.error().text();
  EXPECT_EQ(o.result->device.UDID, "00008110-001A2B3C4D5E801E");
  EXPECT_EQ(o.result->device.ConnectionType, "USB");
  // Trusts at the first attempt: the notice in German, no waiting line.
  EXPECT_EQ(o.err, "Das Gerät vertraut diesem Computer noch nicht; Kopplung wird angefragt…\n");
  EXPECT_TRUE(o.waits.empty());
  (void)o.result->client->Close();
}

TEST_F(OpenDeviceTest, ErrorsOfChoosingAndPairing) {
  // Must come before serve, while the address leads to no socket. The cases after it expect a
  // device list, so serve has to put a working address in place.
  mux.Address = usbmux::addressFrom("unix:///nonexistent/velkaro.sock");
  Opened unreachable = open("en", "");
  ASSERT_FALSE(unreachable.result);
  EXPECT_TRUE(is(unreachable.result.error(), usbmux::ErrNotReachable));

  copiedFixtures = fixturesWithClaraPairing("pending,denied");
  serve(copiedFixtures);
  struct Case {
    const char* udid;
    const char* lang;
    const char* text;
  };
  // The first UDID is Clara's in lower case, which must not match: the comparison is exact. The
  // second matches nothing and checks the message in another language.
  const Case cases[] = {
      {"00008120-000a1c2e3b4d5f6e", "en", "No device found; connect an iPhone with a cable"},
      {"nothing-like-it", "zh-Hans", "未找到设备；请用数据线连接 iPhone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.udid);
    Opened o = open(c.lang, c.udid);
    ASSERT_FALSE(o.result);
    EXPECT_EQ(o.result.error().text(), c.text);
    // Choosing the device fails before pairing begins, so no pairing notice may appear.
    EXPECT_EQ(o.err, "");
  }

  Opened denied = open("en", kClara);
  ASSERT_FALSE(denied.result);
  EXPECT_TRUE(is(denied.result.error(), lockdown::ErrUserDenied)) << denied.result.error().text();
  EXPECT_EQ(denied.err,
            "The device does not trust this computer yet; asking to pair…\n"
            "Tap “Trust” on the iPhone and enter its passcode\n");
  // The script is pending, then denied: one wait follows the pending answer, and the refusal ends
  // the loop without another.
  EXPECT_EQ(denied.waits.size(), 1u);
}

}  // namespace
}  // namespace velkaro::cli
