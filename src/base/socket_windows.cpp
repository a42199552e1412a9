// Winsock sockets behind the same Stream interface as the POSIX ones. Every socket is non-blocking
// and signals an event object; a wait covers that event and a second one that close() sets, so a
// read blocked in another thread wakes at once (shutdown() alone does not wake a Winsock wait).
// Windows has no Unix-domain sockets for usbmuxd: only TCP is offered.
#include <winsock2.h>
#include <ws2tcpip.h>
// winsock2.h first: windows.h would otherwise pull in the old winsock.h.
#include <fmt/format.h>
#include <windows.h>

#include <atomic>
#include <mutex>

#include "base/socket.h"
#include "base/socket_common.h"
#include "base/wide.h"

namespace velkaro {
namespace {

// Winsock must be started once per process before the first socket call.
void startWinsock() {
  static std::once_flag once;
  std::call_once(once, [] {
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
  });
}

// The system's own sentence for a Winsock error, in UTF-8, with the number only as a fallback.
Error sysError(std::string_view op, int err) {
  wchar_t* text = nullptr;
  DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(err), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (n > 0 && text) {
    message = utf8FromWide(std::wstring_view(text, n));
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
      message.pop_back();
  }
  if (text) ::LocalFree(text);
  if (message.empty()) message = fmt::format("socket error {}", err);
  return Error(fmt::format("{}: {}", op, message));
}

// An owned event object; manual reset, as WSAEventSelect and close() need.
class Event {
 public:
  Event() : handle(::WSACreateEvent()) {}
  ~Event() {
    if (handle != WSA_INVALID_EVENT) ::WSACloseEvent(handle);
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  WSAEVENT get() const { return handle; }

 private:
  WSAEVENT handle;
};

// A socket with its network event and its close event. A wait returns when the socket reports
// one of the watched events, the deadline passes (zero: none) or close() was called.
class Waitable {
 public:
  explicit Waitable(SOCKET s) : sock(s) {}
  ~Waitable() {
    if (sock != INVALID_SOCKET) ::closesocket(sock);
  }
  Waitable(const Waitable&) = delete;
  Waitable& operator=(const Waitable&) = delete;

  // Makes the socket non-blocking and ties its events to the wait.
  Result<void> watch(long events) {
    if (::WSAEventSelect(sock, network.get(), events) != 0)
      return fail(sysError("WSAEventSelect", ::WSAGetLastError()));
    return {};
  }

  // Waits at most a short slice, after which the caller simply tries again: two threads waiting
  // on one socket share its single event, and the one that resets it may take the other's
  // wake-up. The slice bounds that to one retry.
  Result<WSANETWORKEVENTS> wait(Clock::time_point deadline) {
    constexpr long long kSliceMs = 20;
    if (closed.load()) return fail(ErrClosed);
    DWORD timeoutMs = kSliceMs;
    if (deadline != Clock::time_point{}) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return fail(ErrTimeout);
      timeoutMs = static_cast<DWORD>(std::min(left, kSliceMs));
    }
    const WSAEVENT both[2] = {network.get(), closing.get()};
    DWORD r = ::WSAWaitForMultipleEvents(2, both, FALSE, timeoutMs, FALSE);
    if (r == WSA_WAIT_FAILED) return fail(sysError("wait", ::WSAGetLastError()));
    if (closed.load()) return fail(ErrClosed);
    WSANETWORKEVENTS happened{};
    if (r == WSA_WAIT_TIMEOUT) return happened;
    // Also resets the network event, so the next wait blocks until something new happens.
    if (::WSAEnumNetworkEvents(sock, network.get(), &happened) != 0)
      return fail(sysError("wait", ::WSAGetLastError()));
    return happened;
  }

  void close() {
    closed.store(true);
    ::WSASetEvent(closing.get());
    ::shutdown(sock, SD_BOTH);
  }
  bool isClosed() const { return closed.load(); }
  SOCKET handle() const { return sock; }
  // Hands the socket on; this object then closes nothing.
  SOCKET release() {
    ::WSAEventSelect(sock, nullptr, 0);
    return std::exchange(sock, INVALID_SOCKET);
  }

 private:
  SOCKET sock;
  Event network;
  Event closing;
  std::atomic<bool> closed{false};
};

class SocketStream final : public Stream {
 public:
  explicit SocketStream(SOCKET s) : socket(s) {}

  Result<void> start() { return socket.watch(FD_READ | FD_WRITE | FD_CLOSE); }

  Result<std::size_t> readSome(std::span<std::uint8_t> buf) override {
    if (buf.empty()) return 0;
    for (;;) {
      if (socket.isClosed()) return fail(ErrClosed);
      int want = static_cast<int>(std::min<std::size_t>(buf.size(), 1 << 30));
      int n = ::recv(socket.handle(), reinterpret_cast<char*>(buf.data()), want, 0);
      if (n > 0) return static_cast<std::size_t>(n);
      if (n == 0) return socket.isClosed() ? fail(ErrClosed) : fail(ErrEOF);
      int err = ::WSAGetLastError();
      if (err != WSAEWOULDBLOCK)
        return socket.isClosed() ? fail(ErrClosed) : fail(sysError("read", err));
      VK_TRY(socket.wait(currentDeadline()));
    }
  }

  Result<void> writeAll(ByteView data) override {
    std::size_t sent = 0;
    while (sent < data.size()) {
      if (socket.isClosed()) return fail(ErrClosed);
      int want = static_cast<int>(std::min<std::size_t>(data.size() - sent, 1 << 30));
      int n = ::send(socket.handle(), reinterpret_cast<const char*>(data.data() + sent), want, 0);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      int err = ::WSAGetLastError();
      if (n < 0 && err != WSAEWOULDBLOCK)
        return socket.isClosed() ? fail(ErrClosed) : fail(sysError("write", err));
      VK_TRY(socket.wait(currentDeadline()));
    }
    return {};
  }

  void setDeadline(Clock::time_point d) override { deadline.set(d); }
  void clearDeadline() override { deadline.set({}); }
  void close() override { socket.close(); }

 private:
  Clock::time_point currentDeadline() { return deadline.get(); }

  Waitable socket;
  GuardedDeadline deadline;
};

Result<std::unique_ptr<Stream>> streamFrom(SOCKET s) {
  BOOL one = TRUE;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
  auto stream = std::make_unique<SocketStream>(s);
  VK_TRY(stream->start());
  return std::unique_ptr<Stream>(std::move(stream));
}

using AddressList = std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)>;

Result<AddressList> lookup(const std::pair<std::string, std::string>& hp, bool passive) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  if (passive) hints.ai_flags = AI_PASSIVE;
  addrinfo* list = nullptr;
  const char* host = passive && hp.first.empty() ? nullptr : hp.first.c_str();
  if (int rc = ::getaddrinfo(host, hp.second.c_str(), &hints, &list); rc != 0)
    return fail(sysError(fmt::format("lookup {}", hp.first), rc));
  return AddressList(list, ::freeaddrinfo);
}

// Connects one socket within the deadline; the socket is closed on failure.
Result<std::unique_ptr<Stream>> connectOne(const addrinfo& ai, Clock::time_point deadline) {
  SOCKET s = ::WSASocketW(ai.ai_family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                          WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return fail(sysError("socket", ::WSAGetLastError()));
  auto pending = std::make_unique<Waitable>(s);
  VK_TRY(pending->watch(FD_CONNECT));
  if (::connect(s, ai.ai_addr, static_cast<int>(ai.ai_addrlen)) != 0) {
    int err = ::WSAGetLastError();
    if (err != WSAEWOULDBLOCK) return fail(sysError("connect", err));
    for (;;) {
      VK_ASSIGN_OR_RETURN(auto happened, pending->wait(deadline));
      if (!(happened.lNetworkEvents & FD_CONNECT)) continue;
      if (int e = happened.iErrorCode[FD_CONNECT_BIT]; e != 0) return fail(sysError("connect", e));
      break;
    }
  }
  return streamFrom(pending->release());
}

Result<std::unique_ptr<Stream>> dialTCP(std::string_view address, Clock::time_point deadline) {
  VK_ASSIGN_OR_RETURN(auto hp, splitHostPort(address));
  VK_ASSIGN_OR_RETURN(auto list, lookup(hp, false));
  Error last("no address");
  for (addrinfo* ai = list.get(); ai; ai = ai->ai_next) {
    auto r = connectOne(*ai, deadline);
    if (r) return r;
    last = r.error();
  }
  return fail(last);
}

class SocketListener final : public Listener {
 public:
  SocketListener(SOCKET s, std::string addr) : socket(s), addr(std::move(addr)) {}

  Result<void> start() { return socket.watch(FD_ACCEPT); }

  Result<std::unique_ptr<Stream>> accept() override {
    for (;;) {
      if (socket.isClosed()) return fail(ErrClosed);
      SOCKET c = ::accept(socket.handle(), nullptr, nullptr);
      if (c != INVALID_SOCKET) {
        // An accepted socket inherits the listener's event selection; the stream sets its own.
        ::WSAEventSelect(c, nullptr, 0);
        return streamFrom(c);
      }
      int err = ::WSAGetLastError();
      if (err == WSAECONNRESET) continue;  // the peer gave up before we took it
      if (err != WSAEWOULDBLOCK)
        return socket.isClosed() ? fail(ErrClosed) : fail(sysError("accept", err));
      VK_TRY(socket.wait({}));
    }
  }

  void close() override { socket.close(); }

  std::string address() const override { return addr; }

 private:
  Waitable socket;
  std::string addr;
};

// "host:port" of a bound socket, with the port the system chose.
std::string boundAddress(SOCKET s) {
  sockaddr_storage ss{};
  int len = sizeof ss;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&ss), &len);
  char buf[INET6_ADDRSTRLEN] = {};
  if (ss.ss_family == AF_INET6) {
    auto* s6 = reinterpret_cast<sockaddr_in6*>(&ss);
    ::inet_ntop(AF_INET6, &s6->sin6_addr, buf, sizeof buf);
    return fmt::format("[{}]:{}", buf, ntohs(s6->sin6_port));
  }
  auto* s4 = reinterpret_cast<sockaddr_in*>(&ss);
  ::inet_ntop(AF_INET, &s4->sin_addr, buf, sizeof buf);
  return fmt::format("{}:{}", buf, ntohs(s4->sin_port));
}

Result<std::unique_ptr<Listener>> listenTCP(std::string_view address) {
  VK_ASSIGN_OR_RETURN(auto hp, splitHostPort(address));
  VK_ASSIGN_OR_RETURN(auto list, lookup(hp, true));
  SOCKET s = ::WSASocketW(list->ai_family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                          WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return fail(sysError("socket", ::WSAGetLastError()));
  // Exclusive use, so that a second simulator cannot take the port over from a running one
  // (SO_REUSEADDR means that on Windows, unlike POSIX).
  BOOL one = TRUE;
  ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&one), sizeof one);
  if (::bind(s, list->ai_addr, static_cast<int>(list->ai_addrlen)) != 0 || ::listen(s, 64) != 0) {
    int e = ::WSAGetLastError();
    ::closesocket(s);
    return fail(sysError(fmt::format("listen tcp {}", address), e));
  }
  auto listener = std::make_unique<SocketListener>(s, boundAddress(s));
  VK_TRY(listener->start());
  return std::unique_ptr<Listener>(std::move(listener));
}

}  // namespace

Result<std::unique_ptr<Stream>> dial(std::string_view network, std::string_view address,
                                     std::chrono::milliseconds timeout) {
  startWinsock();
  auto deadline = Clock::now() + timeout;
  if (network == "tcp" || network == "tcp4" || network == "tcp6") return dialTCP(address, deadline);
  return fail(fmt::format("dial {}: unknown network {}", address, network));
}

Result<std::unique_ptr<Listener>> listen(std::string_view network, std::string_view address) {
  startWinsock();
  if (network == "tcp" || network == "tcp4" || network == "tcp6") return listenTCP(address);
  return fail(fmt::format("listen {}: unknown network {}", address, network));
}

// Windows has no socketpair(): a loopback listener joins the two ends.
Result<std::pair<std::unique_ptr<Stream>, std::unique_ptr<Stream>>> streamPair() {
  VK_ASSIGN_OR_RETURN(auto listener, listen("tcp", "127.0.0.1:0"));
  VK_ASSIGN_OR_RETURN(auto a, dial("tcp", listener->address(), std::chrono::seconds(5)));
  VK_ASSIGN_OR_RETURN(auto b, listener->accept());
  return std::pair{std::move(a), std::move(b)};
}

}  // namespace velkaro
