// Typed reads of request fields, for the simulator's checks of what a host sent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "plistx/plist.h"

namespace velkaro::devsim {

inline std::optional<std::string> stringField(const plistx::Dictionary& d, std::string_view key) {
  const plistx::Value* v = plistx::find(d, key);
  const std::string* s = v ? v->get<std::string>() : nullptr;
  return s ? std::optional(*s) : std::nullopt;
}

inline const Bytes* bytesField(const plistx::Dictionary& d, std::string_view key) {
  const plistx::Value* v = plistx::find(d, key);
  return v ? v->get<Bytes>() : nullptr;
}

inline const plistx::Dictionary* dictField(const plistx::Dictionary& d, std::string_view key) {
  const plistx::Value* v = plistx::find(d, key);
  return v ? v->get<plistx::Dictionary>() : nullptr;
}

}  // namespace velkaro::devsim
