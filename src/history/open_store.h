// Opens the store a Location names: creates the file's folder and the schema when needed and
// refuses a schema newer than this program's. None for Kind::Off. A store opened for reading
// writes nothing where it can be read as it is.
#pragma once

#include <memory>

#include "base/error.h"
#include "history/location.h"
#include "history/store.h"

namespace velkaro::history {

Result<std::unique_ptr<Store>> openStore(const Location& where, Access access = Access::Write);

}  // namespace velkaro::history
