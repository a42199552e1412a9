#include "cli/console.h"

namespace velkaro::cli {

void useParentConsole() {}

}  // namespace velkaro::cli
