// The mask takes every text of a report, stored rows read back included. Whatever the text, no
// mark character reaches what it gives, and a value wrapped by markId comes back as it went in,
// less its own mark characters, with nothing after it lost.
// Input: a kind byte, then the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "inspect/record/id_mark.h"
#include "inspect/report/mask.h"

namespace {

using velkaro::inspect::IdKind;

bool holdsMarkCharacter(std::string_view s) {
  for (std::size_t i = 0; i + 2 < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) == 0xEE && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(s[i + 2]) == 0x80 ||
         static_cast<unsigned char>(s[i + 2]) == 0x81))
      return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const IdKind kind =
      velkaro::inspect::idKindOf(static_cast<char>(data[0])).value_or(IdKind::Serial);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  for (const bool hide : {false, true}) {
    const std::string shown = velkaro::inspect::present(text, hide);
    if (holdsMarkCharacter(shown)) std::abort();
  }
  const std::string value = velkaro::inspect::withoutMarkCharacters(text);
  const std::string marked = velkaro::inspect::markId(kind, text) + "|end";
  if (velkaro::inspect::present(marked, false) != (text.empty() ? "" : value) + "|end")
    std::abort();
  if (!velkaro::inspect::present(marked, true).ends_with("|end")) std::abort();
  return 0;
}
