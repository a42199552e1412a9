// A lockdown or service connection is a sequence of length-prefixed property lists: read messages
// from the input until it gives out, as a client would from a hostile device.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/stream.h"
#include "plistx_roundtrip.h"

namespace {

class InputStream : public velkaro::Stream {
 public:
  explicit InputStream(velkaro::ByteView in) : input(in) {}
  velkaro::Result<std::size_t> readSome(std::span<std::uint8_t> buf) override {
    if (input.empty()) return velkaro::fail(velkaro::ErrEOF);
    const std::size_t n = std::min(buf.size(), input.size());
    std::memcpy(buf.data(), input.data(), n);
    input = input.subspan(n);
    return n;
  }
  velkaro::Result<void> writeAll(velkaro::ByteView) override { return {}; }
  void setDeadline(velkaro::Clock::time_point) override {}
  void clearDeadline() override {}
  void close() override {}

 private:
  velkaro::ByteView input;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velkaro::plistx;
  InputStream in({data, size});
  // Like a client, stop at the first error: the connection is not usable afterwards.
  while (true) {
    auto msg = ReadFramed(in);
    if (!msg) break;
    fuzzing::checkRoundTrip(Value(std::move(*msg)));
  }
  return 0;
}
