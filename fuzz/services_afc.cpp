// The file conduit's answers come from the device: a client reading any bytes as answers must
// give results or errors, never crash, hang or take memory the input does not justify.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/stream.h"
#include "services/afc.h"

namespace {

// Serves the input as the device's answers and swallows the requests.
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
  using namespace velkaro::services;
  AFC afc = NewAFC(std::make_unique<InputStream>(velkaro::ByteView(data, size)));
  // The search's order of operations: list, look up, read; status answers keep it going.
  (void)afc.ReadDir("/");
  (void)afc.Stat("/Analytics-2026-11-02-031522.ips.ca.synced");
  auto contents = afc.ReadFile("/Analytics-2026-11-02-031522.ips.ca.synced", 4u << 20);
  if (contents && contents->size() > size) std::abort();
  (void)afc.ReadDir("/Retired");
  return 0;
}
