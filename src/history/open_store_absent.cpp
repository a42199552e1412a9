#include "history/open_store.h"

namespace velkaro::history {

// This build carries no database library: the history is off whatever VELKARO_HISTORY says.
Result<std::unique_ptr<Store>> openStore(const Location&) { return std::unique_ptr<Store>(); }

bool storesBuiltIn() { return false; }

}  // namespace velkaro::history
