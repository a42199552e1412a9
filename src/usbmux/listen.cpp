#include "usbmux/listen.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "plistx/plist.h"
#include "usbmux/conn.h"

namespace velkaro::usbmux {

struct EventStream::Shared {
  explicit Shared(std::unique_ptr<Conn> c) : conn(std::move(c)) {}

  std::unique_ptr<Conn> conn;
  Channel<Event> events{kPendingEvents};

  // The subscription's own cancellation: the caller's context, or the stream's destruction.
  std::stop_source cancel;

  // Closed by the reader when it is done, so that the watcher stops waiting.
  std::mutex stopMu;
  std::condition_variable_any stopChanged;
  bool stopClosed = false;
};

namespace {

std::optional<Event> toEvent(const plistx::Dictionary& notice) {
  const plistx::Value* type = plistx::find(notice, "MessageType");
  std::optional<std::string> kind = type ? plistx::String(*type) : std::nullopt;
  if (kind == "Attached") return Event{.Attached = true, .Device = parseDevice(notice)};
  if (kind == "Detached") {
    const plistx::Value* id = plistx::find(notice, "DeviceID");
    Event ev;
    ev.Device.DeviceID = id ? plistx::Int(*id).value_or(0) : 0;
    return ev;
  }
  return std::nullopt;
}

// Closes the connection when the subscription is cancelled, which ends the reader's blocked read.
void watch(EventStream::Shared& s) {
  std::unique_lock lock(s.stopMu);
  bool readerDone = s.stopChanged.wait(lock, s.cancel.get_token(), [&] { return s.stopClosed; });
  if (!readerDone) s.conn->Close();
}

void read(EventStream::Shared& s) {
  std::stop_token cancelled = s.cancel.get_token();
  for (;;) {
    auto notice = s.conn->receive();
    // A closed socket may still hand out notices it had buffered; after cancelling, none count.
    if (!notice || cancelled.stop_requested()) break;
    std::optional<Event> ev = toEvent(*notice);
    if (!ev) continue;
    if (!s.events.send(std::move(*ev), cancelled)) break;
  }
  s.conn->Close();
  {
    std::lock_guard lock(s.stopMu);
    s.stopClosed = true;
  }
  s.stopChanged.notify_all();
  s.events.close();
}

}  // namespace

EventStream::EventStream(std::shared_ptr<Shared> sh, std::stop_token ctx) : shared(std::move(sh)) {
  forward.emplace(ctx, ForwardStop{shared->cancel});
  watcher = std::jthread([s = shared] { watch(*s); });
  reader = std::jthread([s = shared] { read(*s); });
}

EventStream::~EventStream() {
  shared->cancel.request_stop();
  watcher.join();
  reader.join();
}

std::optional<Event> EventStream::receive() { return shared->events.receive(); }

Result<std::unique_ptr<EventStream>> Listen(const Settings& settings, std::stop_token ctx) {
  VK_ASSIGN_OR_RETURN(auto conn, Dial(settings));
  auto reply = conn->request({{"MessageType", "Listen"}});
  Result<void> subscribed = reply ? Conn::checkResult("Listen", *reply) : fail(reply.error());
  if (!subscribed) {
    conn->Close();
    return fail(subscribed.error());
  }
  return std::make_unique<EventStream>(std::make_shared<EventStream::Shared>(std::move(conn)),
                                       std::move(ctx));
}

}  // namespace velkaro::usbmux
