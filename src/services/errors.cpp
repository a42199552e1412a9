#include "services/errors.h"

#include <fmt/format.h>

namespace velkaro::services {

Error afcError(std::uint64_t code) {
  return Error::typed(AFCError{code}, fmt::format("afc status {}", code));
}

}  // namespace velkaro::services
