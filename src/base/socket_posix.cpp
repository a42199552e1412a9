// POSIX sockets with poll()-based deadlines. close() shuts the socket down instead of closing the
// descriptor, so a thread blocked in poll() wakes and the descriptor cannot be reused under it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "base/socket.h"
#include "base/socket_common.h"

namespace velkaro {
namespace {

Error sysError(std::string_view op, int err) {
  return Error(fmt::format("{}: {}", op, std::strerror(err)));
}

// Waits until fd is ready for `events` or the deadline passes. A zero deadline means none.
Result<void> waitFor(int fd, short events, Clock::time_point deadline,
                     const std::atomic<bool>& closed) {
  for (;;) {
    if (closed.load()) return fail(ErrClosed);
    int timeoutMs = -1;
    if (deadline != Clock::time_point{}) {
      // Rounded up, so that a remaining 0.4 ms becomes a 1 ms wait and not an early timeout.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return fail(ErrTimeout);
      // The cap, about 12 days, keeps the value within poll()'s int; a longer wait simply goes
      // round the loop again.
      timeoutMs = static_cast<int>(std::min<long long>(left, 1 << 30));
    }
    pollfd p{fd, events, 0};
    int n = ::poll(&p, 1, timeoutMs);
    if (n < 0) {
      // A signal ended the poll early; the time left is worked out afresh.
      if (errno == EINTR) continue;
      return fail(sysError("poll", errno));
    }
    if (n == 0) continue;  // the deadline check at the top decides
    // A close() during the poll also makes the socket look ready, so the flag is read again.
    // Errors and hang-ups count as ready too: the caller's next system call on the socket reports
    // them.
    if (closed.load()) return fail(ErrClosed);
    return {};
  }
}

// Owns a non-blocking descriptor. Reads and writes try the system call first and go to waitFor
// when it would block, so the deadline matters only once there is something to wait for. close()
// leaves the descriptor open until the destructor, which therefore must not run while another
// thread is still inside a call.
class SocketStream final : public Stream {
 public:
  explicit SocketStream(int fd) : fd(fd) {}
  ~SocketStream() override { ::close(fd); }

  Result<std::size_t> readSome(std::span<std::uint8_t> buf) override {
    // recv() into an empty buffer returns 0, which would pass for the end of the stream.
    if (buf.empty()) return 0;
    for (;;) {
      ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
      if (n > 0) return static_cast<std::size_t>(n);
      // recv() returns 0 after our own shutdown as well; the flag tells that from the peer's end
      // of stream.
      if (n == 0) return closed.load() ? fail(ErrClosed) : fail(ErrEOF);
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK)
        return closed.load() ? fail(ErrClosed) : fail(sysError("read", errno));
      // The deadline is copied for this wait: one set meanwhile by another thread takes effect at
      // the next wait.
      VK_TRY(waitFor(fd, POLLIN, currentDeadline(), closed));
    }
  }

  // send() may take part of the data: if it accepts 4 of 10 bytes, the next round offers the 6
  // from offset 4. After a failure some bytes may already be sent, and the error does not say how
  // many.
  Result<void> writeAll(ByteView data) override {
    std::size_t sent = 0;
    while (sent < data.size()) {
      // MSG_NOSIGNAL turns a write to a broken connection into an EPIPE error; the default SIGPIPE
      // would end the process.
      ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        return closed.load() ? fail(ErrClosed) : fail(sysError("write", errno));
      VK_TRY(waitFor(fd, POLLOUT, currentDeadline(), closed));
    }
    return {};
  }

  void setDeadline(Clock::time_point d) override { deadline.set(d); }
  // The zero time point is what waitFor takes as no deadline.
  void clearDeadline() override { deadline.set({}); }
  void close() override {
    // Set before the shutdown, so that a thread woken by it already finds the flag and reports
    // ErrClosed.
    closed.store(true);
    ::shutdown(fd, SHUT_RDWR);
  }

 private:
  Clock::time_point currentDeadline() { return deadline.get(); }

  int fd;
  std::atomic<bool> closed{false};
  GuardedDeadline deadline;
};

// Starts the connect on a non-blocking socket and waits until it turns writable, which marks the
// end of the attempt, good or bad. The descriptor stays the caller's to close on failure.
Result<int> connectWithTimeout(int fd, const sockaddr* sa, socklen_t len,
                               Clock::time_point deadline) {
  // waitFor needs a flag, but no other thread can close a socket that is still being dialled.
  static const std::atomic<bool> never{false};
  if (::connect(fd, sa, len) == 0) return fd;
  if (errno != EINPROGRESS && errno != EAGAIN) return fail(sysError("connect", errno));
  VK_TRY(waitFor(fd, POLLOUT, deadline, never));
  // Being writable does not mean being connected: SO_ERROR holds the outcome, 0 for success.
  int soErr = 0;
  socklen_t l = sizeof soErr;
  ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soErr, &l);
  if (soErr != 0) return fail(sysError("connect", soErr));
  return fd;
}

Result<std::unique_ptr<Stream>> dialUnix(std::string_view path, Clock::time_point deadline) {
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  // One byte must stay free for the terminating zero, which the zero-initialised struct provides:
  // a 108-byte sun_path takes at most 107 bytes of path.
  if (path.size() >= sizeof sa.sun_path)
    return fail(fmt::format("unix socket path too long: {}", path));
  std::memcpy(sa.sun_path, path.data(), path.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return fail(sysError("socket", errno));
  auto r = connectWithTimeout(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa, deadline);
  if (!r) {
    ::close(fd);
    return fail(r.error());
  }
  return std::unique_ptr<Stream>(new SocketStream(fd));
}

// Tries the resolved addresses in order until one connects. They share one deadline, so a slow
// address leaves less time for those after it, and the name lookup itself is not cut short by it.
// When none connects, the last error is returned.
Result<std::unique_ptr<Stream>> dialTCP(std::string_view address, Clock::time_point deadline) {
  VK_ASSIGN_OR_RETURN(auto hp, splitHostPort(address));
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (int rc = ::getaddrinfo(hp.first.c_str(), hp.second.c_str(), &hints, &list); rc != 0)
    return fail(fmt::format("lookup {}: {}", hp.first, ::gai_strerror(rc)));
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guard(list, ::freeaddrinfo);
  Error last("no address");
  for (addrinfo* ai = list; ai; ai = ai->ai_next) {
    int fd = ::socket(ai->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      last = sysError("socket", errno);
      continue;
    }
    auto r = connectWithTimeout(fd, ai->ai_addr, ai->ai_addrlen, deadline);
    if (r) {
      // Turns off Nagle's algorithm, so a small write is not held back until earlier data is
      // acknowledged.
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      return std::unique_ptr<Stream>(new SocketStream(fd));
    }
    ::close(fd);
    last = r.error();
  }
  return fail(last);
}

// Owns the listening descriptor and, for a Unix socket, the file it is bound to, which the
// destructor removes. An empty unlinkPath, as TCP passes, means there is no file.
class SocketListener final : public Listener {
 public:
  SocketListener(int fd, std::string addr, std::string unlinkPath)
      : fd(fd), addr(std::move(addr)), unlinkPath(std::move(unlinkPath)) {}
  ~SocketListener() override {
    ::close(fd);
    if (!unlinkPath.empty()) ::unlink(unlinkPath.c_str());
  }

  Result<std::unique_ptr<Stream>> accept() override {
    for (;;) {
      if (closed.load()) return fail(ErrClosed);
      // Linux does not pass the listener's non-blocking mode on to the accepted socket, so it is
      // requested here; a blocking recv() would ignore the stream's deadline.
      int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (c >= 0) {
        int one = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // harmless on Unix sockets
        return std::unique_ptr<Stream>(new SocketStream(c));
      }
      // ECONNABORTED means that a client left while still queued, which is no reason to stop
      // listening.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK)
        return closed.load() ? fail(ErrClosed) : fail(sysError("accept", errno));
      VK_TRY(waitFor(fd, POLLIN, {}, closed));
    }
  }

  void close() override {
    closed.store(true);
    ::shutdown(fd, SHUT_RDWR);
  }

  std::string address() const override { return addr; }

 private:
  int fd;
  std::string addr;
  std::string unlinkPath;
  std::atomic<bool> closed{false};
};

Result<std::unique_ptr<Listener>> listenUnix(std::string_view path) {
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  if (path.size() >= sizeof sa.sun_path)
    return fail(fmt::format("unix socket path too long: {}", path));
  std::memcpy(sa.sun_path, path.data(), path.size());
  // bind() fails if the path exists, even when nobody listens on it any more. The copy also gives
  // unlink() the terminating zero that a string_view need not have.
  std::string p(path);
  ::unlink(p.c_str());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return fail(sysError("socket", errno));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 64) != 0) {
    // Saved first, because close() may overwrite errno.
    int e = errno;
    ::close(fd);
    return fail(sysError(fmt::format("listen unix {}", path), e));
  }
  return std::unique_ptr<Listener>(new SocketListener(fd, p, p));
}

// Binds the first address the lookup gives, then asks the system what was bound, so that port 0 is
// reported as the port really assigned.
Result<std::unique_ptr<Listener>> listenTCP(std::string_view address) {
  VK_ASSIGN_OR_RETURN(auto hp, splitHostPort(address));
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* list = nullptr;
  // An empty host, as in ":8080", becomes null, which AI_PASSIVE turns into the wildcard address.
  const char* host = hp.first.empty() ? nullptr : hp.first.c_str();
  if (int rc = ::getaddrinfo(host, hp.second.c_str(), &hints, &list); rc != 0)
    return fail(fmt::format("lookup {}: {}", hp.first, ::gai_strerror(rc)));
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guard(list, ::freeaddrinfo);
  int fd = ::socket(list->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return fail(sysError("socket", errno));
  // Lets a restarted listener bind while old connections on the port linger in TIME_WAIT.
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, list->ai_addr, list->ai_addrlen) != 0 || ::listen(fd, 64) != 0) {
    int e = errno;
    ::close(fd);
    return fail(sysError(fmt::format("listen tcp {}", address), e));
  }
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len);
  char buf[INET6_ADDRSTRLEN] = {};
  int port = 0;
  if (ss.ss_family == AF_INET6) {
    auto* s6 = reinterpret_cast<sockaddr_in6*>(&ss);
    ::inet_ntop(AF_INET6, &s6->sin6_addr, buf, sizeof buf);
    port = ntohs(s6->sin6_port);
    // The brackets let splitHostPort take this address apart again when it is dialled.
    return std::unique_ptr<Listener>(new SocketListener(fd, fmt::format("[{}]:{}", buf, port), ""));
  }
  auto* s4 = reinterpret_cast<sockaddr_in*>(&ss);
  ::inet_ntop(AF_INET, &s4->sin_addr, buf, sizeof buf);
  port = ntohs(s4->sin_port);
  return std::unique_ptr<Listener>(new SocketListener(fd, fmt::format("{}:{}", buf, port), ""));
}

}  // namespace

Result<std::unique_ptr<Stream>> dial(std::string_view network, std::string_view address,
                                     std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  if (network == "unix") return dialUnix(address, deadline);
  if (network == "tcp" || network == "tcp4" || network == "tcp6") return dialTCP(address, deadline);
  return fail(fmt::format("dial {}: unknown network {}", address, network));
}

Result<std::unique_ptr<Listener>> listen(std::string_view network, std::string_view address) {
  if (network == "unix") return listenUnix(address);
  if (network == "tcp" || network == "tcp4" || network == "tcp6") return listenTCP(address);
  return fail(fmt::format("listen {}: unknown network {}", address, network));
}

Result<std::pair<std::unique_ptr<Stream>, std::unique_ptr<Stream>>> streamPair() {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
    return fail(sysError("socketpair", errno));
  // Each stream takes over one descriptor; destroying one end gives the other an end of stream.
  return std::pair{std::unique_ptr<Stream>(new SocketStream(fds[0])),
                   std::unique_ptr<Stream>(new SocketStream(fds[1]))};
}

}  // namespace velkaro
