// How the diagnostics relay finds an IORegistry entry: by plane alone (the plane's root with the
// whole tree below it), by entry name within a plane or in any plane, and by class (the entry's
// IOClass), as the phone's relay matches them.
#pragma once

#include <map>
#include <string>

#include "plistx/value.h"

namespace velkaro::devsim {

// The entry for the given plane, name and class (empty ones are not matched on); null when none
// matches.
const plistx::Dictionary* findIORegistryEntry(
    const std::map<std::string, plistx::Dictionary>& planes, const std::string& plane,
    const std::string& name, const std::string& entryClass);

}  // namespace velkaro::devsim
