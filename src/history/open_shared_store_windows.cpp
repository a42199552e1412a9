#include "history/open_shared_store.h"

namespace velkaro::history {

// Without a PostgreSQL client a shared history cannot be reached; the inspection itself goes on.
// The URL is not repeated: it may hold a password.
Result<std::unique_ptr<Store>> openSharedStore(const std::string&) {
  return fail(
      "history: this Windows build keeps its history in SQLite only, not in the PostgreSQL "
      "server VELKARO_HISTORY names; unset VELKARO_HISTORY or name a file");
}

}  // namespace velkaro::history
