// Environment variables as UTF-8. Windows hands narrow getenv() values in the ANSI code page,
// which loses a user folder such as C:\Users\张伟.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkaro {

// The variable's value; nullopt when it is not set.
std::optional<std::string> environmentValue(std::string_view name);

}  // namespace velkaro
