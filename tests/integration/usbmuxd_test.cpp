// Our client against Debian's usbmuxd daemon, run as a black box on its usual socket. The daemon
// is started for each test and stopped afterwards; where it cannot run, the test says why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/socket.h"
#include "usbmux/conn.h"
#include "usbmux/errors.h"
#include "usbmux/listen.h"
#include "usbmux/settings.h"

extern char** environ;

namespace velkaro::usbmux {
namespace {

constexpr const char* kSocket = "/var/run/usbmuxd";
// Made up; no phone has it, and the test removes its record again.
constexpr const char* kUdid = "00008110-00VELKAR0TEST01E";

std::string findDaemon() {
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/usr/local/sbin"}) {
    std::filesystem::path p = std::filesystem::path(dir) / "usbmuxd";
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

bool somethingListens() {
  return dial("unix", kSocket, std::chrono::milliseconds(500)).has_value();
}

class RealUsbmuxd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run usbmuxd on " << kSocket;
    std::string daemon = findDaemon();
    if (daemon.empty()) GTEST_SKIP() << "usbmuxd is not installed (scripts/setup.sh installs it)";
    if (somethingListens())
      GTEST_SKIP() << "a usbmuxd already runs on " << kSocket << "; not touching it";

    log = std::filesystem::temp_directory_path() /
          ("velkaro-usbmuxd-" + std::to_string(::getpid()) + ".log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    // Foreground, so we own the process; root, since that is who runs the test.
    const char* argv[] = {"usbmuxd", "-f", "-U", "root", nullptr};
    int rc =
        posix_spawn(&pid, daemon.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(rc, 0) << "spawn " << daemon;

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!somethingListens()) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = 0;
        GTEST_SKIP() << "usbmuxd exited at start-up (status " << status << "): " << daemonLog();
      }
      if (std::chrono::steady_clock::now() > deadline) FAIL() << "no socket: " << daemonLog();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The daemon is found at the platform's default address, as the program finds it.
  }

  void TearDown() override {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid > 0) {
      ADD_FAILURE() << "usbmuxd ignored SIGTERM: " << daemonLog();
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    std::filesystem::remove(log);
  }

  std::string daemonLog() const {
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  pid_t pid = 0;
  std::filesystem::path log;
  // The platform's default service, as the program reaches it when nothing else is set.
  Settings mux{addressFrom(""), "velkaro", "app.velkaro.inspector"};
};

TEST_F(RealUsbmuxd, ListsNoDevicesAndGivesABUID) {
  auto devices = ListDevices(mux);
  ASSERT_TRUE(devices) << devices.error().text();
  EXPECT_TRUE(devices->empty());

  auto buid = Dial(mux).value()->ReadBUID();
  ASSERT_TRUE(buid) << buid.error().text();
  EXPECT_FALSE(buid->empty());
  EXPECT_EQ(Dial(mux).value()->ReadBUID().value_or(""), *buid);
}

TEST_F(RealUsbmuxd, PairRecordRoundTrip) {
  PairRecord record{
      .HostID = "5E2B7C1A-9D4F-4E3B-8A61-2C0F7D9E1B34",
      .SystemBUID = Dial(mux).value()->ReadBUID().value_or(""),
      .HostCertificate = Bytes{'c', 'e', 'r', 't'},
      .HostPrivateKey = Bytes{'k', 'e', 'y'},
      .DeviceCertificate = Bytes{'d'},
      .RootCertificate = Bytes{'r'},
      .RootPrivateKey = Bytes{'R'},
      .EscrowBag = Bytes{0, 1, 2, 0xff},
      .WiFiMACAddress = "a4:c3:f0:12:34:56",
  };
  auto saved = Dial(mux).value()->SavePairRecord(kUdid, 0, record);
  ASSERT_TRUE(saved) << saved.error().text();
  auto read = Dial(mux).value()->ReadPairRecord(kUdid);
  ASSERT_TRUE(read) << read.error().text();
  EXPECT_EQ(*read, record);

  // The service also deletes records; the client has no operation for it, so ask directly.
  auto conn = Dial(mux).value();
  auto reply = conn->request({{"MessageType", "DeletePairRecord"}, {"PairRecordID", kUdid}});
  ASSERT_TRUE(reply) << reply.error().text();
  EXPECT_TRUE(Conn::checkResult("DeletePairRecord", *reply));
  auto gone = Dial(mux).value()->ReadPairRecord(kUdid);
  ASSERT_FALSE(gone);
  EXPECT_TRUE(is(gone.error(), ErrNoPairRecord)) << gone.error().text();
}

TEST_F(RealUsbmuxd, RefusesConnectToAnAbsentDevice) {
  auto r = ConnectPort(mux, 4242, 62078);
  ASSERT_FALSE(r);
  const ResultError* detail = as<ResultError>(r.error());
  ASSERT_NE(detail, nullptr) << r.error().text();
  EXPECT_EQ(detail->Op, "Connect");
  EXPECT_EQ(detail->Code, 2);
}

TEST_F(RealUsbmuxd, ListenIsCancelledCleanly) {
  std::stop_source ctx;
  auto events = Listen(mux, ctx.get_token());
  ASSERT_TRUE(events) << events.error().text();
  ctx.request_stop();
  EXPECT_EQ((*events)->receive(), std::nullopt);
  // The daemon is still serving after the subscriber went away.
  EXPECT_TRUE(ListDevices(mux));
}

}  // namespace
}  // namespace velkaro::usbmux
