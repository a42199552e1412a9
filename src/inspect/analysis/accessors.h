// Values: the accessor through which every check reads a RawData. Accessors never fail: a missing
// domain, key or registry gives the empty string, or no number.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "inspect/record/raw_data.h"
#include "plistx/value.h"

namespace velkaro::inspect {

// A value as a whole number: integers of any width and signedness as they are, reals cut toward
// zero; strings, booleans and everything else give none.
std::optional<std::int64_t> number(const plistx::Value* v);
// A value as text (a string, or data that reads as text), else empty; not trimmed.
std::string text(const plistx::Value* v);
// A value that is a property-list boolean, else none.
std::optional<bool> boolean(const plistx::Value* v);
// Surrounding white space removed.
std::string trimmed(std::string_view s);

struct Colors {
  std::string front;
  std::string back;
};

class Values {
 public:
  explicit Values(const RawData& raw) : raw(raw) {}

  const plistx::Value* root(std::string_view key) const;
  const plistx::Value* domain(std::string_view domain, std::string_view key) const;

  std::string str(std::string_view key) const;
  std::optional<std::int64_t> num(std::string_view key) const;
  std::optional<std::int64_t> domainNum(std::string_view domain, std::string_view key) const;
  std::string domainStr(std::string_view domain, std::string_view key) const;
  std::string gestaltStr(std::string_view key) const;
  std::string platformStr(std::initializer_list<std::string_view> keys) const;
  std::string sysText(std::string_view key) const;
  std::string sysMAC(std::string_view key) const;
  std::string sysColor(std::string_view key) const;
  inspect::Colors colors() const;

 private:
  const Bytes* sys(std::string_view key) const;

  const RawData& raw;
};

}  // namespace velkaro::inspect
