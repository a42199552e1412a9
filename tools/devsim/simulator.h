// Simulator: the multiplexer service as the client sees it, serving fixture phones on a Unix or
// TCP socket. It keeps pair records and a BUID like the real service, announces attaches and
// detaches, tunnels Connect to per-port handlers, checks every request strictly (logging
// protocol errors to stderr), and can slow down or break its replies on request. Each phone with
// lockdown values serves its lockdown service on port 62078.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/socket.h"
#include "base/stream.h"
#include "devsim/fault.h"
#include "devsim/lockdown_service.h"
#include "devsim/pair_store.h"
#include "devsim/phone.h"
#include "plistx/value.h"

namespace velkaro::devsim {

// Serves one tunnelled connection to a phone's port. It runs on the connection's own thread and
// owns the conversation until it returns; the stream is closed afterwards (or when the simulator
// stops, which makes its reads fail).
using PortHandler = std::function<void(const Phone& phone, Stream& stream)>;

struct SimulatorOptions {
  std::vector<Phone> phones;
  std::filesystem::path pairsDir;        // pair records and the BUID
  std::chrono::microseconds latency{0};  // added before every reply
};

class Simulator {
 public:
  explicit Simulator(SimulatorOptions options);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Listens on "unix" path or "tcp" host:port and serves until stop(). Starts the fixtures'
  // attach/detach schedules.
  Result<void> start(std::string_view network, std::string_view address);
  void stop();
  // The value for USBMUXD_SOCKET_ADDRESS, e.g. "unix:///tmp/x/usbmuxd" or "tcp://127.0.0.1:5000".
  std::string socketAddress() const;

  // Attaches or detaches one link and tells every subscriber. Unknown DeviceIDs fail.
  Result<void> attach(std::int64_t deviceId);
  Result<void> detach(std::int64_t deviceId);

  // Serves `port` on the phone with `udid`, or on every phone when udid is empty. A port nobody
  // serves refuses Connect with result 3.
  void servePort(std::uint16_t port, PortHandler handler, std::string udid = {});
  // Stops serving what servePort(port, ..., udid) served.
  void stopServing(std::uint16_t port, const std::string& udid = {});

  // The lockdown service of the phone with `udid`; nullptr when it has none.
  LockdownService* lockdown(std::string_view udid);
  // Runs `handler` instead of the service table's handler on every connection to the service
  // `name` that a lockdown service started (after the service's TLS handshake when it has one).
  void provideService(std::string name, PortHandler handler);
  // The handler provideService set for `name`; empty when the service table's one serves it.
  PortHandler serviceHandler(const std::string& name) const;

  void setLatency(std::chrono::microseconds latency);
  std::chrono::microseconds latency() const;

  // Exchanges: every reply the simulator writes, on any connection of any phone, is one (see
  // Fault). beginExchange counts one, waits the latency and tells the caller what to do
  // with its reply; breakExchange carries out a Drop or Stall on the connection.
  Fault beginExchange();
  void breakExchange(Stream& stream, Fault fault);
  // Exchanges counted since the start or the last resetExchanges.
  std::uint64_t exchangeCount() const;
  // Counts from zero again; faults already planned stay planned at their indices.
  void resetExchanges();
  // Breaks the exchange with index `at` (1 for the first after the last reset).
  void planExchangeFault(std::uint64_t at, Fault fault);
  void clearExchangeFaults();
  // Breaks the next `count` replies (every later reply when count < 0).
  void injectFault(Fault fault, int count = 1);

  // Protocol errors seen since the last call, oldest first.
  std::vector<std::string> takeProtocolErrors();
  // Logs a protocol error to stderr and keeps it for takeProtocolErrors.
  void reportProtocolError(std::string what);

  const std::vector<Phone>& phones() const { return options.phones; }
  PairStore& pairs() { return pairStore; }

 private:
  struct Session;
  struct LinkRef {
    const Phone* phone;
    const Link* link;
  };

  void acceptLoop();
  void runSchedule(std::stop_token stop, std::chrono::steady_clock::time_point started);
  void serve(Session& s);
  // Answers one checked request; false when the session has nothing more to read.
  bool dispatch(Session& s, std::uint32_t tag, const plistx::Dictionary& req);
  void serveListen(Session& s, std::uint32_t tag);
  // False once the connection was handed to a port handler.
  bool serveConnect(Session& s, std::uint32_t tag, const plistx::Dictionary& req);
  bool servePairRecords(Session& s, std::uint32_t tag, std::string_view type,
                        const plistx::Dictionary& req);

  // False when the exchange was broken on purpose and the connection is gone.
  bool reply(Session& s, std::uint32_t tag, const plistx::Dictionary& payload);
  bool replyResult(Session& s, std::uint32_t tag, std::int64_t number);
  Result<void> setAttached(std::int64_t deviceId, bool attached);
  void notifyLocked(const plistx::Dictionary& notice);
  plistx::Dictionary attachedNotice(const LinkRef& ref) const;

  SimulatorOptions options;
  PairStore pairStore;
  std::map<std::int64_t, LinkRef> links;
  std::map<std::string, std::unique_ptr<LockdownService>, std::less<>> lockdowns;

  mutable std::mutex mu;  // everything below up to the listener
  std::map<std::int64_t, bool> attached;
  std::vector<Session*> subscribers;  // sessions outlive their subscription
  std::map<std::pair<std::string, std::uint16_t>, PortHandler> handlers;
  Fault fault = Fault::None;
  int faultCount = 0;
  std::vector<std::string> protocolErrors;
  std::map<std::string, PortHandler> services;
  std::uint64_t exchanges = 0;
  std::map<std::uint64_t, Fault> exchangeFaults;

  std::unique_ptr<Listener> listener;
  std::string listenAddress;
  std::thread acceptor;
  std::jthread scheduler;

  std::mutex sessionsMu;
  std::list<std::shared_ptr<Session>> sessions;
};

}  // namespace velkaro::devsim
