// The monospaced family of the storage details' transfer limits.
#pragma once

#include <string>
#include <vector>

namespace velkaro::gui::present {

inline constexpr const char* kMonospacedFamily = "Consolas";

// "Consolas" when it is installed, else the system's own fixed-pitch family.
std::string monospacedFamily(const std::vector<std::string>& installed,
                             const std::string& systemFixed);

}  // namespace velkaro::gui::present
