// Reading values: GetValue and GetDomain.
#include <fmt/format.h>

#include "base/quote.h"
#include "lockdown/client.h"
#include "lockdown/errors.h"
#include "plistx/plist.h"

namespace velkaro::lockdown {

Result<plistx::Value> Client::GetValue(std::string_view domain, std::string_view key) {
  plistx::Dictionary request{{"Request", "GetValue"}};
  if (!domain.empty()) request["Domain"] = std::string(domain);
  if (!key.empty()) request["Key"] = std::string(key);
  VK_ASSIGN_OR_RETURN(Reply reply, call(std::move(request), callTimeout(domain)));
  if (reply.refusal) {
    if (deviceCode(*reply.refusal) == "MissingValue") return fail(ErrValueMissing);
    return fail(*reply.refusal);
  }

  // An echo of another key or domain means this reply belongs to an earlier request.
  for (auto [field, asked] : {std::pair{"Key", key}, std::pair{"Domain", domain}}) {
    if (asked.empty()) continue;
    const plistx::Value* echoed = plistx::find(reply.dict, field);
    const std::string* got = echoed ? echoed->get<std::string>() : nullptr;
    if (got && *got != asked)
      return fail(breakWith(::velkaro::Error::compose(
          fmt::format("{}: asked {} {}, got {}", ErrConnectionUnusable.text, field, quoted(asked),
                      quoted(*got)),
          {ErrConnectionUnusable})));
  }

  // Moved out, not copied: a value may be tens of megabytes.
  auto value = reply.dict.find("Value");
  if (value == reply.dict.end()) return fail(ErrValueMissing);
  return std::move(value->second);
}

Result<plistx::Dictionary> Client::GetDomain(std::string_view domain) {
  VK_ASSIGN_OR_RETURN(plistx::Value value, GetValue(domain, ""));
  if (plistx::Dictionary* d = value.get<plistx::Dictionary>()) return std::move(*d);
  return fail(fmt::format("lockdown: domain {} is not a dictionary", quoted(domain)));
}

}  // namespace velkaro::lockdown
