#include "cli/console.h"

namespace velkaro::cli {

void useParentConsole() {}

bool showOutsideConsole(const std::string&) { return false; }

}  // namespace velkaro::cli
