/*
 * Edits the record in place in two passes: first it drops subscriber keys from nested dictionaries
 * and arrays, then it masks account names in the one domain that lists them.
 */
#include "inspect/collect/scrub.h"

#include <re2/re2.h>

#include <string_view>

namespace velkaro::inspect {
namespace {

// Compiled once, on first use. The match covers the whole key with optional digits after it:
// "PhoneNumber2" is dropped, "PhoneNumberFormat" stays.
const RE2& subscriberKey() {
  static const RE2 re(
      R"re(^(?:PhoneNumber|IntegratedCircuitCardIdentity|InternationalMobileSubscriberIdentity|ICCID|IMSI)\d*$)re");
  return re;
}

void scrubValue(plistx::Value& v);

void scrubDict(plistx::Dictionary& d) {
  // Matching goes by key, whatever the value's type, and comes first so that dropped entries are
  // not walked.
  std::erase_if(d, [](const auto& entry) { return RE2::FullMatch(entry.first, subscriberKey()); });
  for (auto& [key, value] : d) scrubValue(value);
}

// Recursion depth is bounded by the property-list readers' depth limit.
void scrubValue(plistx::Value& v) {
  if (auto* d = v.get<plistx::Dictionary>()) {
    scrubDict(*d);
  } else if (auto* a = v.get<plistx::Array>()) {
    for (auto& element : *a) scrubValue(element);
  }
}

void maskAccounts(plistx::Dictionary& dataSync) {
  for (auto& [name, entry] : dataSync) {
    auto* fields = entry.get<plistx::Dictionary>();
    if (!fields) continue;
    for (std::string_view key : {"AccountNames", "Sources"}) {
      auto it = fields->find(std::string(key));
      if (it == fields->end()) continue;
      auto* names = it->second.get<plistx::Array>();
      if (!names) continue;
      for (auto& element : *names) {
        const auto* s = element.get<std::string>();
        // Elements that are not strings are masked too, and the array keeps its length, so the
        // number of accounts still shows.
        if (!s || *s != "iCloud") element = "(other)";
      }
    }
  }
}

}  // namespace

void scrub(RawData& record) {
  scrubDict(record.Root);
  for (auto& [name, domain] : record.Domains) scrubDict(domain);
  if (record.Gestalt) scrubDict(*record.Gestalt);
  if (auto it = record.Domains.find("com.apple.mobile.data_sync"); it != record.Domains.end())
    maskAccounts(it->second);
}

}  // namespace velkaro::inspect
