// The factory block comes from the device: any bytes must give a block or an error, and what is
// given must lie within the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "syscfg/parse.h"
#include "syscfg/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto block = velkaro::syscfg::Parse({data, size});
  if (!block) return 0;
  for (const auto& [tag, value] : block->values) {
    if (tag.size() != 4 || value.size() > size) std::abort();
    (void)velkaro::syscfg::Text(value);
  }
  for (const auto& tag : block->unread)
    if (block->values.contains(tag)) std::abort();
  return 0;
}
