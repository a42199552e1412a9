#include "cli/interface_language.h"

namespace velkaro::cli {

std::vector<std::string> interfaceLanguages() { return {}; }

}  // namespace velkaro::cli
