// XML property lists arrive from devices and from pair records other tools stored: any bytes must
// give a value or an error, never a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "plistx/xml_reader.h"
#include "plistx_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velkaro::plistx;
  auto v = parseXML({data, size});
  if (!v) return 0;
  // Everything the XML reader accepts has an XML form.
  if (!encodeXML(*v)) std::abort();
  fuzzing::checkRoundTrip(*v);
  return 0;
}
