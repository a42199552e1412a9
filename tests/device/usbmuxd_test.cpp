// The record our pairing makes, stored in Debian's usbmuxd (run as a black box on its usual
// socket) and found again by Open, so our record format is the real service's. The daemon is
// started for each test and stopped afterwards; where it cannot run, the test says why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/socket.h"
#include "device/open.h"
#include "identity.h"
#include "lockdown/host_id.h"
#include "usbmux/conn.h"
#include "usbmux/errors.h"
#include "usbmux/settings.h"

extern char** environ;

namespace velkaro::device {
namespace {

constexpr const char* kSocket = "/var/run/usbmuxd";
constexpr const char* kDaemon = "/usr/sbin/usbmuxd";
// Made up; no phone has it, and the test removes its record again.
constexpr const char* kUdid = "00008110-00VELKAR0PAIR01E";

bool somethingListens() {
  return dial("unix", kSocket, std::chrono::milliseconds(500)).has_value();
}

class RealUsbmuxd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run usbmuxd on " << kSocket;
    if (::access(kDaemon, X_OK) != 0)
      GTEST_SKIP() << "usbmuxd is not installed (scripts/setup.sh installs it)";
    if (somethingListens())
      GTEST_SKIP() << "a usbmuxd already runs on " << kSocket << "; not touching it";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"usbmuxd", "-f", "-U", "root", nullptr};
    int rc = posix_spawn(&pid, kDaemon, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(rc, 0) << "spawn " << kDaemon;

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!somethingListens()) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = 0;
        GTEST_SKIP() << "usbmuxd exited at start-up (status " << status << ")";
      }
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "usbmuxd made no socket";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  void TearDown() override {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100 && pid > 0; ++i) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) pid = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  pid_t pid = 0;
  // The platform's default service, as the program reaches it when nothing else is set.
  usbmux::Settings mux{usbmux::addressFrom(""), "velkaro", "app.velkaro.inspector"};
};

TEST_F(RealUsbmuxd, StoresOurPairRecordAndOpenFindsIt) {
  auto buid = usbmux::Dial(mux).value()->ReadBUID();
  ASSERT_TRUE(buid) << buid.error().text();
  // The record as a pairing builds it, with certificates and keys made by our pairing code.
  usbmux::PairRecord record = lockdown::testing::recordFor(lockdown::testing::pairing().certs,
                                                           lockdown::newHostID().value());
  record.SystemBUID = *buid;
  record.EscrowBag = Bytes{0x00, 0x01, 0xFE, 0xFF};
  record.WiFiMACAddress = "a4:c3:f0:12:34:56";

  auto saved = usbmux::Dial(mux).value()->SavePairRecord(kUdid, 0, record);
  ASSERT_TRUE(saved) << saved.error().text();
  auto read = usbmux::Dial(mux).value()->ReadPairRecord(kUdid);
  ASSERT_TRUE(read) << read.error().text();
  EXPECT_EQ(*read, record);

  // Open finds the record and goes on to the device, which is not attached.
  auto opened = Open(mux, 1, kUdid, "USB");
  ASSERT_FALSE(opened);
  EXPECT_FALSE(is(opened.error(), ErrNotTrusted)) << opened.error().text();
  EXPECT_NE(as<usbmux::ResultError>(opened.error()), nullptr) << opened.error().text();

  // Without the record, Open says so before trying the device.
  auto conn = usbmux::Dial(mux).value();
  auto reply = conn->request({{"MessageType", "DeletePairRecord"}, {"PairRecordID", kUdid}});
  ASSERT_TRUE(reply) << reply.error().text();
  opened = Open(mux, 1, kUdid, "USB");
  ASSERT_FALSE(opened);
  EXPECT_TRUE(is(opened.error(), ErrNotTrusted)) << opened.error().text();
}

}  // namespace
}  // namespace velkaro::device
