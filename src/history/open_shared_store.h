// The shared history a PostgreSQL URL names: the one part of opening a store that differs between
// platforms, as the Windows build carries no PostgreSQL client.
#pragma once

#include <memory>
#include <string>

#include "base/error.h"
#include "history/store.h"

namespace velkaro::history {

Result<std::unique_ptr<Store>> openSharedStore(const std::string& url);

}  // namespace velkaro::history
