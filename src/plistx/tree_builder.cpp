/*
 * Keeps a stack of unfinished containers: opening one pushes a frame, while a scalar or a closed
 * container goes through place() into the frame then on top or, with none left, becomes the root.
 */
#include "plistx/tree_builder.h"

namespace velkaro::plistx {

void TreeBuilder::openDict() { open.push_back({Value(Dictionary{}), std::nullopt}); }

void TreeBuilder::openArray() { open.push_back({Value(Array{}), std::nullopt}); }

void TreeBuilder::key(std::string k) { open.back().key = std::move(k); }

void TreeBuilder::value(Value v) { place(std::move(v)); }

void TreeBuilder::close() {
  Value done = std::move(open.back().value);
  // Popped before placing, so that place() finds the parent on top.
  open.pop_back();
  place(std::move(done));
}

void TreeBuilder::place(Value v) {
  if (open.empty()) {
    root = std::move(v);
    return;
  }
  Frame& parent = open.back();
  if (auto* dict = parent.value.get<Dictionary>()) {
    // A repeated key keeps the last value, as a map assignment would.
    dict->insert_or_assign(std::move(*parent.key), std::move(v));
    // Needed because a moved-from optional still counts as set, so hasPendingKey() would stay
    // true.
    parent.key.reset();
  } else {
    parent.value.get<Array>()->push_back(std::move(v));
  }
}

}  // namespace velkaro::plistx
