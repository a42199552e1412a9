#include "inspect/analysis/accessors.h"

#include <fmt/format.h>

#include "base/ascii.h"
#include "plistx/plist.h"
#include "plistx/utf.h"
#include "syscfg/text.h"

namespace velkaro::inspect {

std::optional<std::int64_t> number(const plistx::Value* v) {
  if (v == nullptr || v->holds<bool>()) return std::nullopt;
  return plistx::Int(*v);
}

std::string text(const plistx::Value* v) {
  if (v == nullptr) return {};
  return plistx::String(*v).value_or(std::string());
}

std::optional<bool> boolean(const plistx::Value* v) {
  if (v == nullptr) return std::nullopt;
  if (const bool* b = v->get<bool>()) return *b;
  return std::nullopt;
}

std::string trimmed(std::string_view s) {
  // ASCII white space only: device values pad with blanks, tabs and line ends, never with
  // other Unicode spaces, so a locale-aware trim would only add cost.
  return std::string(trimAscii(s));
}

const plistx::Value* Values::root(std::string_view key) const {
  return plistx::find(raw.Root, key);
}

const plistx::Value* Values::domain(std::string_view domain, std::string_view key) const {
  auto it = raw.Domains.find(std::string(domain));
  if (it == raw.Domains.end()) return nullptr;
  return plistx::find(it->second, key);
}

std::string Values::str(std::string_view key) const { return trimmed(text(root(key))); }

std::optional<std::int64_t> Values::num(std::string_view key) const { return number(root(key)); }

std::optional<std::int64_t> Values::domainNum(std::string_view d, std::string_view key) const {
  return number(domain(d, key));
}

std::string Values::domainStr(std::string_view d, std::string_view key) const {
  return text(domain(d, key));
}

std::string Values::gestaltStr(std::string_view key) const {
  if (!raw.Gestalt) return {};
  return trimmed(text(plistx::find(*raw.Gestalt, key)));
}

std::string Values::platformStr(std::initializer_list<std::string_view> keys) const {
  if (!raw.PlatformReg) return {};
  for (auto key : keys) {
    auto t = trimmed(text(plistx::find(*raw.PlatformReg, key)));
    if (!t.empty()) return t;
  }
  return {};
}

const Bytes* Values::sys(std::string_view key) const {
  if (!raw.SysCfg) return nullptr;
  auto it = raw.SysCfg->find(std::string(key));
  return it == raw.SysCfg->end() ? nullptr : &it->second;
}

std::string Values::sysText(std::string_view key) const {
  const Bytes* b = sys(key);
  if (b == nullptr) return {};
  std::string out = syscfg::Text(*b).value_or(std::string());
  plistx::replaceMarkRange(out);
  return out;
}

std::string Values::sysMAC(std::string_view key) const {
  const Bytes* b = sys(key);
  if (b == nullptr || b->size() < 6) return {};
  bool allZero = true;
  for (int i = 0; i < 6; ++i) allZero = allZero && (*b)[i] == 0;
  if (allZero) return {};
  return fmt::format("{:02x}:{:02x}:{:02x}:{:02x}:{:02x}:{:02x}", (*b)[0], (*b)[1], (*b)[2],
                     (*b)[3], (*b)[4], (*b)[5]);
}

std::string Values::sysColor(std::string_view key) const {
  const Bytes* b = sys(key);
  if (b == nullptr || b->size() != 16) return {};
  std::uint32_t code = 0;
  for (int i = 15; i >= 12; --i) code = (code << 8) | (*b)[i];
  if (code == 0) return {};
  return fmt::format("{}", code);
}

Colors Values::colors() const {
  auto first = [](std::initializer_list<std::string> options) {
    for (const auto& o : options)
      if (!o.empty()) return o;
    return std::string();
  };
  return {
      first({str("DeviceColor"), gestaltStr("DeviceColor"), sysColor("CLCG")}),
      first({str("DeviceEnclosureColor"), gestaltStr("DeviceEnclosureColor"), sysColor("CLHS")})};
}

}  // namespace velkaro::inspect
