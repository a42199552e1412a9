// TreeBuilder: assembles a Value from a flat sequence of open/key/value/close events, so that
// both readers walk their input without recursion and a deep document cannot exhaust the stack.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plistx/value.h"

namespace velkaro::plistx {

class TreeBuilder {
 public:
  // Starts a dictionary or an array inside the current container (or as the root).
  void openDict();
  void openArray();
  // Names the next value of the current dictionary.
  void key(std::string k);
  // Adds a finished value to the current container (or makes it the root).
  void value(Value v);
  // Ends the current container and adds it to its parent.
  void close();

  // Open containers, i.e. the current nesting depth.
  std::size_t depth() const { return open.size(); }
  bool inDict() const { return !open.empty() && open.back().value.holds<Dictionary>(); }
  bool hasPendingKey() const { return !open.empty() && open.back().key.has_value(); }
  bool hasRoot() const { return root.has_value(); }
  Value takeRoot() { return std::move(*root); }

 private:
  struct Frame {
    Value value;
    std::optional<std::string> key;
  };
  void place(Value v);

  std::vector<Frame> open;
  std::optional<Value> root;
};

}  // namespace velkaro::plistx
