// Binary property lists arrive from devices and pair-record stores: any bytes must give a value or
// an error, never a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>

#include "plistx/binary_reader.h"
#include "plistx_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velkaro::plistx;
  auto v = parseBinary({data, size});
  if (v) fuzzing::checkRoundTrip(*v);
  return 0;
}
