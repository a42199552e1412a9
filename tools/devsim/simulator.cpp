/*
 * Plays the device multiplexer for fixture phones: one thread accepts clients, each connection
 * gets a Session with its own thread, and another thread plays the attach and detach schedule.
 * State changes go through setAttached, which pushes a notice to the subscribed sessions, while
 * answers to requests go through reply, which counts the exchange, waits the latency and applies
 * planned or injected faults. The changing device state is guarded by mu, the session list by
 * sessionsMu and message writes by each session's writeMu. Where mu and a writeMu are held
 * together, mu is taken first.
 */
#include "devsim/simulator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "devsim/arrival_stream.h"
#include "devsim/mux_wire.h"
#include "devsim/session.h"
#include "plistx/plist.h"

namespace velkaro::devsim {

namespace {

constexpr std::uint16_t kLockdownPort = 62078;

// A subscriber that does not read its notices for this long is dropped.
constexpr auto kNoticeWriteTimeout = std::chrono::seconds(2);

Bytes ipv4SockaddrBytes(std::string_view text) {
  // The service reports a network device's address as the raw socket address.
  Bytes out(16, 0);
  out[0] = 16;
  out[1] = 2;  // AF_INET
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (std::sscanf(std::string(text).c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) == 4) {
    out[4] = static_cast<std::uint8_t>(a);
    out[5] = static_cast<std::uint8_t>(b);
    out[6] = static_cast<std::uint8_t>(c);
    out[7] = static_cast<std::uint8_t>(d);
  }
  return out;
}

plistx::Dictionary properties(const Phone& p, const Link& l) {
  plistx::Dictionary props{
      {"ConnectionType", l.connectionType},
      {"DeviceID", l.deviceId},
      {"SerialNumber", p.serialNumber},
      {"UDID", p.udid},
  };
  if (l.connectionType == "USB") {
    props["ConnectionSpeed"] = l.connectionSpeed;
    props["LocationID"] = l.locationId;
    props["ProductID"] = l.productId;
    props["USBSerialNumber"] = p.serialNumber;
  } else {
    props["EscapedFullServiceName"] = fmt::format("{}@fe80::1._apple-mobdev2._tcp.local.", p.udid);
    props["InterfaceIndex"] = l.interfaceIndex;
    props["NetworkAddress"] = ipv4SockaddrBytes(l.networkAddress);
  }
  return props;
}

}  // namespace

// options must stay declared before pairStore, which is built from its pairsDir. links keeps
// pointers into options.phones, so that vector must not grow or shrink afterwards. DeviceIDs must
// be unique across all phones, since they are the only key here.
Simulator::Simulator(SimulatorOptions o) : options(std::move(o)), pairStore(options.pairsDir) {
  for (const Phone& p : options.phones)
    for (const Link& l : p.links) {
      links.emplace(l.deviceId, LinkRef{&p, &l});
      attached[l.deviceId] = l.attachedAtStart;
    }
  for (const Phone& p : options.phones) {
    if (!p.lockdown) continue;
    auto service = std::make_unique<LockdownService>(*this, p);
    LockdownService* s = service.get();
    lockdowns.emplace(p.udid, std::move(service));
    // The handler borrows the service that lockdowns owns, which works because nothing is removed
    // from lockdowns while the simulator lives.
    handlers[{p.udid, kLockdownPort}] = [s](const Phone&, Stream& stream) { s->serve(stream); };
  }
}

Simulator::~Simulator() { stop(); }

Result<void> Simulator::start(std::string_view network, std::string_view address) {
  // A failed listen returns here, before either thread has been started.
  VK_ASSIGN_OR_RETURN(listener, listen(network, address));
  listenAddress = fmt::format("{}://{}", network, listener->address());
  acceptor = std::thread([this] { acceptLoop(); });
  auto started = std::chrono::steady_clock::now();
  scheduler = std::jthread([this, started](std::stop_token st) { runSchedule(st, started); });
  return {};
}

// The order matters. Closing the listener ends acceptLoop, and joining it means no session can be
// added after the list is taken. All streams are closed before the first join, since a session may
// be blocked in a read. mu is taken only after the joins, because ending sessions need it
// themselves. A second call finds nothing left to join.
void Simulator::stop() {
  if (listener) listener->close();
  if (acceptor.joinable()) acceptor.join();
  if (scheduler.joinable()) {
    scheduler.request_stop();
    scheduler.join();
  }
  std::list<std::shared_ptr<Session>> all;
  {
    std::lock_guard lock(sessionsMu);
    all.swap(sessions);
  }
  for (auto& s : all) s->stream->close();
  for (auto& s : all)
    if (s->thread.joinable()) s->thread.join();
  std::lock_guard lock(mu);
  subscribers.clear();
}

std::string Simulator::socketAddress() const { return listenAddress; }

void Simulator::acceptLoop() {
  for (;;) {
    auto stream = listener->accept();
    if (!stream) return;
    auto s = std::make_shared<Session>();
    s->stream = std::make_unique<ArrivalStream>(std::move(*stream));
    std::lock_guard lock(sessionsMu);
    // Join the sessions that have ended, so a long run does not collect threads.
    for (auto it = sessions.begin(); it != sessions.end();) {
      if ((*it)->done.load()) {
        (*it)->thread.join();
        it = sessions.erase(it);
      } else {
        ++it;
      }
    }
    s->thread = std::thread([this, s] {
      useExactTimers();
      serve(*s);
      s->stream->close();
      // Set last, so the join in acceptLoop waits only for a thread that is about to end. By now
      // serveListen has also taken the session off subscribers, so erasing it leaves no dangling
      // pointer there.
      s->done.store(true);
    });
    sessions.push_back(std::move(s));
  }
}

void Simulator::runSchedule(std::stop_token stop, std::chrono::steady_clock::time_point started) {
  struct Due {
    std::chrono::microseconds after;
    std::int64_t deviceId;
    bool attach;
  };
  std::vector<Due> due;
  for (const Phone& p : options.phones)
    for (const Link& l : p.links)
      for (const ScheduledChange& c : l.schedule) due.push_back({c.after, l.deviceId, c.attach});
  // Stable, so changes due at the same moment keep the order of the fixture.
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.after < b.after; });

  std::mutex waitMu;
  std::condition_variable_any wake;
  for (const Due& d : due) {
    std::unique_lock lock(waitMu);
    // The predicate is always false and nobody notifies wake, so the wait ends at the due time or
    // on a stop request. Due times count from started: changes after 100 ms and 250 ms come 150 ms
    // apart, however long the first one took to announce.
    if (wake.wait_until(lock, stop, started + d.after, [] { return false; }) ||
        stop.stop_requested())
      return;
    lock.unlock();
    (void)setAttached(d.deviceId, d.attach);
  }
}

Result<void> Simulator::attach(std::int64_t deviceId) { return setAttached(deviceId, true); }
Result<void> Simulator::detach(std::int64_t deviceId) { return setAttached(deviceId, false); }

// links is read without the lock because it does not change after construction. Setting the state
// a link already has sends no notice. The notice goes out while mu is still held, so subscribers
// see changes in the order they happened.
Result<void> Simulator::setAttached(std::int64_t deviceId, bool on) {
  auto ref = links.find(deviceId);
  if (ref == links.end()) return fail(fmt::format("no phone has DeviceID {}", deviceId));
  std::lock_guard lock(mu);
  if (attached[deviceId] == on) return {};
  attached[deviceId] = on;
  if (on)
    notifyLocked(attachedNotice(ref->second));
  else
    notifyLocked({{"MessageType", "Detached"}, {"DeviceID", deviceId}});
  return {};
}

plistx::Dictionary Simulator::attachedNotice(const LinkRef& ref) const {
  return {{"DeviceID", ref.link->deviceId},
          {"MessageType", "Attached"},
          {"Properties", properties(*ref.phone, *ref.link)}};
}

// The caller holds mu. Notices carry tag 0, as they answer no request. A subscriber whose write
// fails or times out is removed and its stream closed, which also ends the read loop in
// serveListen. A slow one can hold up everything that needs mu for the length of the timeout.
void Simulator::notifyLocked(const plistx::Dictionary& notice) {
  std::erase_if(subscribers, [&](Session* s) {
    std::lock_guard w(s->writeMu);
    s->stream->setDeadline(Clock::now() + kNoticeWriteTimeout);
    auto written = writeMessage(*s->stream, 0, notice);
    s->stream->clearDeadline();
    if (written) return false;
    s->stream->close();
    return true;
  });
}

void Simulator::servePort(std::uint16_t port, PortHandler handler, std::string udid) {
  std::lock_guard lock(mu);
  handlers[{std::move(udid), port}] = std::move(handler);
}

void Simulator::stopServing(std::uint16_t port, const std::string& udid) {
  std::lock_guard lock(mu);
  handlers.erase({udid, port});
}

LockdownService* Simulator::lockdown(std::string_view udid) {
  auto it = lockdowns.find(udid);
  return it == lockdowns.end() ? nullptr : it->second.get();
}

void Simulator::provideService(std::string name, PortHandler handler) {
  std::lock_guard lock(mu);
  services[std::move(name)] = std::move(handler);
}

PortHandler Simulator::serviceHandler(const std::string& name) const {
  std::lock_guard lock(mu);
  auto it = services.find(name);
  // Returns a copy, so the caller can run the handler without holding mu.
  return it == services.end() ? PortHandler{} : it->second;
}

std::chrono::microseconds Simulator::latency() const {
  std::lock_guard lock(mu);
  return options.latency;
}

void Simulator::setLatency(std::chrono::microseconds latency) {
  std::lock_guard lock(mu);
  options.latency = latency;
}

void Simulator::injectFault(Fault f, int count) {
  std::lock_guard lock(mu);
  fault = f;
  faultCount = count;
}

std::vector<std::string> Simulator::takeProtocolErrors() {
  std::lock_guard lock(mu);
  return std::exchange(protocolErrors, {});
}

void Simulator::reportProtocolError(std::string what) {
  fmt::print(stderr, "velkaro-devsim: protocol error: {}\n", what);
  std::lock_guard lock(mu);
  protocolErrors.push_back(std::move(what));
}

Fault Simulator::beginExchange() {
  std::chrono::microseconds wait;
  Fault f = Fault::None;
  {
    std::lock_guard lock(mu);
    wait = options.latency;
    // Counted before the lookup, so the first exchange has index 1. A planned fault stays in the
    // map after it is used and strikes again at the same index after resetExchanges.
    if (auto it = exchangeFaults.find(++exchanges); it != exchangeFaults.end()) f = it->second;
  }
  if (f == Fault::None && wait.count() > 0) {
    // A reply is due one latency after its request arrived (the work in between is the
    // phone's own and overlaps the link's delay, as on a real cable), and one latency after
    // the previous reply when several answer the same request.
    thread_local std::chrono::steady_clock::time_point lastDue{};
    auto now = std::chrono::steady_clock::now();
    // With a latency of 10 ms and a request that arrived at 0, work of 4 ms still gives a reply at
    // 10, and a second reply to the same request is due at 20. A request arriving at 30 starts
    // afresh and is due at 40. The sleep happens outside mu, so other connections go on.
    auto from = std::max(lastArrivalOnThisThread(), lastDue);
    if (from == std::chrono::steady_clock::time_point{} || from > now) from = now;
    lastDue = from + wait;
    std::this_thread::sleep_until(lastDue);
  }
  return f;
}

void Simulator::breakExchange(Stream& stream, Fault f) {
  if (f == Fault::Stall) {
    // Whatever the client still sends is ignored; its giving up (or our stop) ends the wait.
    std::array<std::uint8_t, 4096> sink{};
    while (stream.readSome(sink)) {
    }
  }
  stream.close();
}

std::uint64_t Simulator::exchangeCount() const {
  std::lock_guard lock(mu);
  return exchanges;
}

void Simulator::resetExchanges() {
  std::lock_guard lock(mu);
  exchanges = 0;
}

void Simulator::planExchangeFault(std::uint64_t at, Fault f) {
  std::lock_guard lock(mu);
  exchangeFaults[at] = f;
}

void Simulator::clearExchangeFaults() {
  std::lock_guard lock(mu);
  exchangeFaults.clear();
}

bool Simulator::reply(Session& s, std::uint32_t tag, const plistx::Dictionary& payload) {
  // A planned fault ends the reply here, before an injected one is looked at, so it does not use
  // up faultCount.
  if (Fault broken = beginExchange(); broken != Fault::None) {
    breakExchange(*s.stream, broken);
    return false;
  }
  Fault f = Fault::None;
  {
    std::lock_guard lock(mu);
    if (faultCount != 0) {
      f = fault;
      if (faultCount > 0) --faultCount;
    }
  }
  // mu has been released by now. Taking it while holding writeMu would reverse the order used by
  // notifyLocked and could deadlock.
  std::lock_guard w(s.writeMu);
  return writeMessage(*s.stream, tag, payload, f).has_value();
}

bool Simulator::replyResult(Session& s, std::uint32_t tag, std::int64_t number) {
  return reply(s, tag, {{"MessageType", "Result"}, {"Number", number}});
}

}  // namespace velkaro::devsim
