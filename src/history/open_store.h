// Opens the store a Location names: creates the file's folder and the schema when needed and
// refuses a schema newer than this program's. None for Kind::Off.
#pragma once

#include <memory>

#include "base/error.h"
#include "history/location.h"
#include "history/store.h"

namespace velkaro::history {

Result<std::unique_ptr<Store>> openStore(const Location& where);

// Whether this build carries the database libraries; without them the history is off wherever
// VELKARO_HISTORY points, and nothing says that reports are kept.
bool storesBuiltIn();

}  // namespace velkaro::history
