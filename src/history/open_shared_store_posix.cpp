#include "history/open_shared_store.h"
#include "history/postgres_store.h"

namespace velkaro::history {

Result<std::unique_ptr<Store>> openSharedStore(const std::string& url) {
  VK_ASSIGN_OR_RETURN(auto store, PostgresStore::open(url));
  return std::unique_ptr<Store>(std::move(store));
}

}  // namespace velkaro::history
