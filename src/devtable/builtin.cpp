#include "devtable/builtin.h"

#include <cstddef>

#include "devtable/parse.h"

namespace velkaro::devtable {

// Generated at build time from builtin.json.
extern const unsigned char kBuiltinTableJson[];
extern const std::size_t kBuiltinTableJsonSize;

std::string_view BuiltinJson() {
  return {reinterpret_cast<const char*>(kBuiltinTableJson), kBuiltinTableJsonSize};
}

const Table& Builtin() {
  // A data file that fails to parse is a broken build, caught by the table's tests; the program
  // still runs then, with no reference data, rather than stopping.
  static const Table table = Parse(BuiltinJson()).value_or(Table{});
  return table;
}

}  // namespace velkaro::devtable
