/*
 * Finds one entry in a set of IORegistry trees and returns a pointer to the first that fits. A
 * given plane confines the search to its tree; without one, a name or class is tried in two fixed
 * planes in turn. The result points into the caller's map, so it holds only while that map is left
 * unchanged.
 */
#include "devsim/ioregistry_lookup.h"

#include "plistx/plist.h"

namespace velkaro::devsim {
namespace {

// A missing key and a value that is not text both count as no match.
bool textIs(const plistx::Dictionary& d, const char* key, const std::string& want) {
  const plistx::Value* v = plistx::find(d, key);
  const std::string* s = v ? v->get<std::string>() : nullptr;
  return s && *s == want;
}

// Depth first, parents before children, children in order.
const plistx::Dictionary* search(const plistx::Dictionary& entry, const std::string& name,
                                 const std::string& entryClass) {
  // An empty filter matches anything, so with both empty the starting entry itself is returned;
  // this is how a lookup by plane alone gives the plane's root.
  if ((name.empty() || textIs(entry, "IORegistryEntryName", name)) &&
      (entryClass.empty() || textIs(entry, "IOClass", entryClass)))
    return &entry;
  const plistx::Value* children = plistx::find(entry, "IORegistryEntryChildren");
  if (const auto* list = children ? children->get<plistx::Array>() : nullptr)
    for (const plistx::Value& child : *list)
      if (const auto* d = child.get<plistx::Dictionary>())
        if (const plistx::Dictionary* found = search(*d, name, entryClass)) return found;
  return nullptr;
}

}  // namespace

const plistx::Dictionary* findIORegistryEntry(
    const std::map<std::string, plistx::Dictionary>& planes, const std::string& plane,
    const std::string& name, const std::string& entryClass) {
  if (!plane.empty()) {
    auto it = planes.find(plane);
    if (it == planes.end()) return nullptr;
    return search(it->second, name, entryClass);
  }
  // Without this check two empty filters would match the root of the first plane tried, and a
  // request that names nothing would get a whole tree.
  if (name.empty() && entryClass.empty()) return nullptr;
  // Services first: a name or class without a plane is looked up the way IOKit matches services.
  for (const char* p : {"IOService", "IODeviceTree"})
    if (auto it = planes.find(p); it != planes.end())
      if (const plistx::Dictionary* found = search(it->second, name, entryClass)) return found;
  return nullptr;
}

}  // namespace velkaro::devsim
