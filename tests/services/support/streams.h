// Stream helpers for the tests: a wrapper that records the deadlines set on it and the writes
// made through it, and framed property-list reads and writes for the device's side.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "base/socket.h"
#include "base/stream.h"
#include "plistx/plist.h"

namespace velkaro::services::testing {

class RecordingStream final : public Stream {
 public:
  explicit RecordingStream(std::unique_ptr<Stream> s) : inner(std::move(s)) {}

  Result<std::size_t> readSome(std::span<std::uint8_t> buf) override {
    return inner->readSome(buf);
  }
  Result<void> writeAll(ByteView data) override {
    writes.fetch_add(1);
    return inner->writeAll(data);
  }
  void setDeadline(Clock::time_point d) override {
    {
      std::lock_guard lock(mu);
      deadlines.push_back(d - Clock::now());
    }
    inner->setDeadline(d);
  }
  void clearDeadline() override {
    clears.fetch_add(1);
    inner->clearDeadline();
  }
  void close() override {
    closes.fetch_add(1);
    inner->close();
  }

  // How far ahead each deadline was set, rounded to whole seconds.
  std::vector<long> takeDeadlineSeconds() {
    std::lock_guard lock(mu);
    std::vector<long> out;
    for (auto d : std::exchange(deadlines, {}))
      out.push_back(static_cast<long>(std::chrono::round<std::chrono::seconds>(d).count()));
    return out;
  }

  std::atomic<int> writes{0};
  std::atomic<int> clears{0};
  std::atomic<int> closes{0};

 private:
  std::unique_ptr<Stream> inner;
  std::mutex mu;
  std::vector<Clock::duration> deadlines;
};

// A client's stream (recorded) and the device's end of the same pipe.
struct Pipe {
  std::unique_ptr<RecordingStream> client;
  std::unique_ptr<Stream> device;
  RecordingStream* wire = nullptr;  // stays valid while the client object owns the stream

  Pipe() {
    auto p = streamPair().value();
    client = std::make_unique<RecordingStream>(std::move(p.first));
    wire = client.get();
    device = std::move(p.second);
  }
};

inline void sendFramed(Stream& s, const plistx::Dictionary& d) {
  auto sent = plistx::WriteFramed(s, plistx::Value(d));
  ASSERT_TRUE(sent) << sent.error().text();
}

inline plistx::Dictionary takeFramed(Stream& s) {
  auto d = plistx::ReadFramed(s);
  EXPECT_TRUE(d) << d.error().text();
  return d ? *d : plistx::Dictionary{};
}

// True when nothing more arrives on `s`: the peer closed without sending.
inline bool nothingMoreArrives(Stream& s) {
  std::uint8_t byte = 0;
  s.setDeadline(Clock::now() + std::chrono::seconds(5));
  auto got = s.readSome(std::span(&byte, 1));
  s.clearDeadline();
  return !got && is(got.error(), ErrEOF);
}

}  // namespace velkaro::services::testing
