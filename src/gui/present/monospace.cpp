#include "gui/present/monospace.h"

#include <algorithm>

namespace velkaro::gui::present {

std::string monospacedFamily(const std::vector<std::string>& installed,
                             const std::string& systemFixed) {
  if (std::find(installed.begin(), installed.end(), kMonospacedFamily) != installed.end())
    return kMonospacedFamily;
  return systemFixed.empty() ? "monospace" : systemFixed;
}

}  // namespace velkaro::gui::present
