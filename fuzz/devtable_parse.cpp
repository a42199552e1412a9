// Device-table files come from the user's disk and from another vendor's cache: any bytes must
// give a table or an error, never a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "devtable/parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto table =
      velkaro::devtable::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!table) return 0;
  // Walk what was read so that lookups over odd keys and texts run too.
  for (const auto& [type, colors] : table->colors)
    for (const auto& c : colors) {
      (void)table->BackColor(type, c.back, "zh-Hans");
      (void)table->FrontColor(type, c.front, "en");
    }
  for (const auto& [prefix, name] : table->batteries) (void)table->BatteryMaker(prefix, "zh");
  for (const auto& [type, model] : table->models) (void)table->Model(type).Chip.In("en");
  return 0;
}
