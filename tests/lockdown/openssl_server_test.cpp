// Our TLS client against the openssl command-line server, a TLS stack we did not write: each
// protocol version is negotiated, our host certificate passes its standard chain check, and a
// server certificate from another root is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/socket.h"
#include "identity.h"
#include "lockdown/tls_client.h"

// POSIX leaves this declaration to the program; posix_spawn below uses it to give the child the
// test's environment.
extern char** environ;

namespace velkaro::lockdown {
namespace {

using testing::pairing;
using testing::phoneKey;
using testing::strangerPairing;

// An `openssl s_server` child whose standard output and error the test reads.
class OpenSSLServer {
 public:
  // Both output streams go into one pipe, so waitForLine sees them as a single text. If the pipe
  // or the spawn fails, pid stays or becomes -1, which started() reports and the destructor skips.
  OpenSSLServer(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    // The pointers borrow from args, which outlives the spawn call, and the list must end with
    // null. The cast only satisfies the signature; posix_spawn does not change the strings.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // posix_spawn returns the error number instead of setting errno, and on failure the value of
    // pid is unspecified, so it is put back to -1. It does not search PATH, hence the full path in
    // args[0].
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent's write end is closed by now, so once the child has exited a read gives end of
    // file, and waitForLine returns early instead of sitting out its deadline.
    out = fds[0];
  }
  // Runs on early ASSERT returns too, so no listening server outlives its test. A child that has
  // already exited stays a zombie until the wait, so its pid cannot have passed to another
  // process.
  ~OpenSSLServer() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    if (out >= 0) ::close(out);
  }

  // Reads output until a line starting with `prefix` (or end, or 10 s); gives that line.
  std::string waitForLine(std::string_view prefix) {
    // One deadline covers the whole call and each poll gets what is left of it, so a server that
    // keeps printing other lines cannot stretch the wait.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
      // Whole lines already buffered are used up before more is read, because one read can bring
      // several. On a match the rest stays for the next call; an unfinished line waits for its
      // newline.
      for (auto nl = buffered.find('\n'); nl != std::string::npos; nl = buffered.find('\n')) {
        std::string line = buffered.substr(0, nl);
        buffered.erase(0, nl + 1);
        // Skipped lines are consumed as well, so a later call cannot find them again; they remain
        // in seen for failure messages.
        seen += line + "\n";
        if (line.starts_with(prefix)) return line;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd p{out, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
      char buf[4096];
      ssize_t n = ::read(out, buf, sizeof buf);
      if (n <= 0) return {};
      buffered.append(buf, static_cast<std::size_t>(n));
    }
  }

  bool started() const { return pid > 0; }
  const std::string& output() const { return seen; }

 private:
  pid_t pid = -1;
  int out = -1;
  std::string buffered, seen;
};

class AgainstOpenSSL : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access("/usr/bin/openssl", X_OK) != 0)
      GTEST_SKIP() << "the openssl command is not installed (Debian package openssl)";
    // Process id and test name together keep tests that run at the same time in separate
    // directories.
    dir = std::filesystem::temp_directory_path() /
          ("velkaro-tls-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    write("device.pem", pairing().certs.device);
    write("stranger.pem", strangerPairing().certs.device);
    write("phone.key", phoneKey().privatePEM);
    write("root.pem", pairing().certs.root);
  }
  void TearDown() override {
    // TearDown also runs after a skip in SetUp, when dir was never set.
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  void write(const char* name, const Bytes& data) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
  }
  std::string path(const char* name) const { return (dir / name).string(); }

  // A one-connection server that reverses each line, presenting `cert` with the phone's key and
  // requiring a client certificate that chains to our root.
  std::unique_ptr<OpenSSLServer> serve(const char* cert, const char* version) {
    // Port 0 lets the system pick a free port, which the test learns from the ACCEPT line. Without
    // -verify_return_error a bad client certificate would be reported but the handshake would go
    // on. Security level 0 is needed for TLS 1.0 with current OpenSSL.
    return std::make_unique<OpenSSLServer>(std::vector<std::string>{
        "/usr/bin/openssl", "s_server", "-accept", "127.0.0.1:0", "-naccept", "1", "-rev", "-cert",
        path(cert), "-key", path("phone.key"), "-Verify", "1", "-verify_return_error", "-CAfile",
        path("root.pem"), "-cipher", "DEFAULT:@SECLEVEL=0", version});
  }

  std::filesystem::path dir;
};

// The port of "ACCEPT 127.0.0.1:<port>".
std::string acceptedAddress(const std::string& line) {
  return line.substr(std::string_view("ACCEPT ").size());
}

TEST_F(AgainstOpenSSL, NegotiatesEachVersion) {
  struct Case {
    const char* flag;
    const char* wantVersion;
  };
  const Case cases[] = {{"-tls1", "TLSv1"}, {"-tls1_2", "TLSv1.2"}, {"-tls1_3", "TLSv1.3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    auto server = serve("device.pem", c.flag);
    ASSERT_TRUE(server->started());
    std::string accept = server->waitForLine("ACCEPT ");
    ASSERT_FALSE(accept.empty()) << server->output();

    auto tcp = dial("tcp", acceptedAddress(accept), std::chrono::seconds(5));
    ASSERT_TRUE(tcp) << tcp.error().text();
    auto tls = ClientTLS(std::move(*tcp), pairing().record);
    ASSERT_TRUE(tls) << tls.error().text() << "\n" << server->output();
    EXPECT_EQ((*tls)->version(), c.wantVersion);

    // In TLS 1.3 the client finishes its handshake before the server has judged the client
    // certificate, so success above is not yet proof of acceptance. The echo is.
    ASSERT_TRUE((*tls)->writeAll(asBytes("velkaro\n")));
    std::array<std::uint8_t, 8> back{};
    (*tls)->setDeadline(Clock::now() + std::chrono::seconds(10));
    auto read = (*tls)->readFull(back);
    ASSERT_TRUE(read) << read.error().text() << "\n" << server->output();
    // The server reverses the text but leaves the newline at the end, so eight bytes go out and
    // eight come back.
    EXPECT_EQ(asChars(back), "oraklev\n");
    (*tls)->close();

    // Up to TLS 1.2 only our suites are offered, in our order; TLS 1.3 keeps its own.
    std::string offered = server->waitForLine("Client cipher list: ");
    std::vector<std::string> upToTLS12;
    std::stringstream list(offered.substr(std::string_view("Client cipher list: ").size()));
    for (std::string suite; std::getline(list, suite, ':');)
      if (!suite.starts_with("TLS_")) upToTLS12.push_back(suite);
    EXPECT_EQ(upToTLS12, (std::vector<std::string>{
                             "ECDHE-RSA-AES128-GCM-SHA256", "ECDHE-RSA-AES256-GCM-SHA384",
                             "ECDHE-RSA-AES128-SHA", "ECDHE-RSA-AES256-SHA", "AES128-GCM-SHA256",
                             "AES256-GCM-SHA384", "AES128-SHA", "AES256-SHA"}))
        << offered;
  }
}

// s_server does not start with a key that does not match its certificate, so this peer holds the
// phone's own key under a certificate from another root. The issuer alone is what has to cause the
// refusal.
TEST_F(AgainstOpenSSL, RefusesCertificateTheRootDidNotSign) {
  for (const char* version : {"-tls1_2", "-tls1_3"}) {
    SCOPED_TRACE(version);
    auto server = serve("stranger.pem", version);
    ASSERT_TRUE(server->started());
    std::string accept = server->waitForLine("ACCEPT ");
    ASSERT_FALSE(accept.empty()) << server->output();
    auto tcp = dial("tcp", acceptedAddress(accept), std::chrono::seconds(5));
    ASSERT_TRUE(tcp) << tcp.error().text();
    auto tls = ClientTLS(std::move(*tcp), pairing().record);
    ASSERT_FALSE(tls);
    // The text is the certificate check's own message behind a prefix, which shows that our side
    // refused and not the server.
    EXPECT_EQ(tls.error().text(),
              "device certificate refused: certificate is not signed by the pair record's root");
  }
}

}  // namespace
}  // namespace velkaro::lockdown
