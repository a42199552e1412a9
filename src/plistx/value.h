// Value: the dynamic property-list value (dictionary, array, string, integers, real, boolean,
// data, date) that every exchange of the device link carries.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/bytes.h"

namespace velkaro::plistx {

class Value;
// Sorted by key, so every "in byte order" rule comes for free.
using Dictionary = std::map<std::string, Value>;
using Array = std::vector<Value>;

// A point in time as seconds since 2001-01-01T00:00:00Z (the property-list epoch), kept as the
// real number the formats store.
struct Date {
  double secondsSince2001 = 0;
  bool operator==(const Date&) const = default;
};

// Integers keep their signedness: values above INT64_MAX are stored as uint64.
struct Null {
  bool operator==(const Null&) const = default;
};

class Value {
 public:
  // A real keeps the width it was read with: a 4-byte binary real stays a float, so its text is
  // the single-precision one the device meant (3.85, not 3.8499999046325684).
  using Variant = std::variant<Null, Dictionary, Array, std::string, std::int64_t, std::uint64_t,
                               double, float, bool, Bytes, Date>;

  Value() = default;
  Value(Dictionary d) : v(std::move(d)) {}
  Value(Array a) : v(std::move(a)) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(std::int64_t i) : v(i) {}
  Value(int i) : v(static_cast<std::int64_t>(i)) {}
  Value(std::uint64_t u) : v(u) {}
  Value(double d) : v(d) {}
  Value(float f) : v(f) {}
  Value(bool b) : v(b) {}
  Value(Bytes b) : v(std::move(b)) {}
  Value(Date d) : v(d) {}

  const Variant& variant() const { return v; }
  Variant& variant() { return v; }

  template <typename T>
  bool holds() const {
    return std::holds_alternative<T>(v);
  }
  template <typename T>
  const T* get() const {
    return std::get_if<T>(&v);
  }
  template <typename T>
  T* get() {
    return std::get_if<T>(&v);
  }

  bool isNull() const { return holds<Null>(); }

  bool operator==(const Value& o) const { return v == o.v; }

 private:
  Variant v;
};

}  // namespace velkaro::plistx
