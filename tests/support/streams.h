// Stream helpers shared by the protocol tests: a wrapper that records the deadlines, writes and
// closes made through it, a non-owning view of a stream, an in-process pipe with a recorded
// client end, and framed property-list reads and writes for the peer's side.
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

namespace velkaro::test_support {

// Forwards to an inner stream and remembers how far ahead each deadline was set.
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

  std::vector<Clock::duration> takeDeadlines() {
    std::lock_guard lock(mu);
    return std::exchange(deadlines, {});
  }

  // How far ahead each deadline was set, rounded to whole seconds.
  std::vector<long> takeDeadlineSeconds() {
    std::vector<long> out;
    for (auto d : takeDeadlines())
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

// A Stream that borrows another, for code that wants ownership of a stream it may not keep.
class StreamRef final : public Stream {
 public:
  explicit StreamRef(Stream& s) : inner(s) {}
  Result<std::size_t> readSome(std::span<std::uint8_t> buf) override { return inner.readSome(buf); }
  Result<void> writeAll(ByteView data) override { return inner.writeAll(data); }
  void setDeadline(Clock::time_point d) override { inner.setDeadline(d); }
  void clearDeadline() override { inner.clearDeadline(); }
  void close() override { inner.close(); }

 private:
  Stream& inner;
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

inline void sendRaw(Stream& s, ByteView bytes) {
  auto sent = s.writeAll(bytes);
  ASSERT_TRUE(sent) << sent.error().text();
}

// A 4-byte big-endian length and the bytes.
inline Bytes framedBytes(ByteView body) {
  auto n = static_cast<std::uint32_t>(body.size());
  Bytes out{static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
            static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline plistx::Dictionary takeFramed(Stream& s) {
  auto d = plistx::ReadFramed(s);
  EXPECT_TRUE(d) << d.error().text();
  return d ? *d : plistx::Dictionary{};
}

// The string at `key`, or "<absent>" / "<not a string>", for readable expectations.
inline std::string textAt(const plistx::Dictionary& d, const std::string& key) {
  auto it = d.find(key);
  if (it == d.end()) return "<absent>";
  const std::string* s = it->second.get<std::string>();
  return s ? *s : "<not a string>";
}

// True when nothing more arrives on `s`: the peer closed without sending.
inline bool nothingMoreArrives(Stream& s) {
  std::uint8_t byte = 0;
  s.setDeadline(Clock::now() + std::chrono::seconds(5));
  auto got = s.readSome(std::span(&byte, 1));
  s.clearDeadline();
  return !got && is(got.error(), ErrEOF);
}

}  // namespace velkaro::test_support
