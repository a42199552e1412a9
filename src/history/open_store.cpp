#include "history/open_store.h"

#include "history/postgres_store.h"
#include "history/sqlite_store.h"

namespace velkaro::history {

Result<std::unique_ptr<Store>> openStore(const Location& where, Access access) {
  switch (where.kind) {
    case Location::Kind::Off:
      return std::unique_ptr<Store>();
    case Location::Kind::File: {
      VK_ASSIGN_OR_RETURN(auto store, SqliteStore::open(where.file, access));
      return std::unique_ptr<Store>(std::move(store));
    }
    case Location::Kind::Postgres: {
      VK_ASSIGN_OR_RETURN(auto store, PostgresStore::open(where.url));
      return std::unique_ptr<Store>(std::move(store));
    }
  }
  return std::unique_ptr<Store>();
}

}  // namespace velkaro::history
