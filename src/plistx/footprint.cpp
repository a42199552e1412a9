#include "plistx/footprint.h"

#include <vector>

namespace velkaro::plistx {
namespace {

// A node's own share: the value and, in a dictionary, its tree node.
constexpr std::size_t kNodeCost = sizeof(Value) + 32;

std::size_t own(const Value& v) {
  std::size_t n = kNodeCost;
  if (const auto* s = v.get<std::string>()) n += s->size();
  if (const auto* b = v.get<Bytes>()) n += b->size();
  return n;
}

}  // namespace

std::size_t Footprint(const Value& v) {
  // Iterative, since a value may nest as deep as the readers allow.
  std::size_t total = 0;
  std::vector<const Value*> pending{&v};
  while (!pending.empty()) {
    const Value* at = pending.back();
    pending.pop_back();
    total += own(*at);
    if (const auto* d = at->get<Dictionary>()) {
      for (const auto& [key, child] : *d) {
        total += key.size();
        pending.push_back(&child);
      }
    } else if (const auto* a = at->get<Array>()) {
      for (const Value& child : *a) pending.push_back(&child);
    }
  }
  return total;
}

std::size_t Footprint(const Dictionary& d) {
  std::size_t total = kNodeCost;
  for (const auto& [key, child] : d) total += key.size() + Footprint(child);
  return total;
}

}  // namespace velkaro::plistx
