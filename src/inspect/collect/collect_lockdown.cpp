#include "inspect/collect/collect_lockdown.h"

#include <array>
#include <string_view>

#include "lockdown/errors.h"
#include "services/errors.h"

namespace velkaro::inspect {
namespace {

// Root keys that some systems leave out of the whole-domain answer but give when asked by name.
constexpr std::array<std::string_view, 17> kSingleKeys = {
    "ProductionSOC",
    "ReleaseType",
    "ModelNumber",
    "RegionInfo",
    "SerialNumber",
    "MLBSerialNumber",
    "BasebandVersion",
    "BasebandStatus",
    "NonVolatileRAM",
    "BrickState",
    "FusingStatus",
    "ActivationState",
    "TelephonyCapability",
    "InternationalMobileEquipmentIdentity",
    "InternationalMobileEquipmentIdentity2",
    "SIMTrayStatus",
    "BasebandSerialNumber",
};

constexpr std::array<std::string_view, 15> kDomains = {
    "com.apple.disk_usage",
    "com.apple.disk_usage.factory",
    "com.apple.mobile.battery",
    "com.apple.fmip",
    "com.apple.mobile.chaperone",
    "com.apple.PurpleBuddy",
    "com.apple.mobile.backup",
    "com.apple.mobile.data_sync",
    "com.apple.international",
    "com.apple.mobile.software_behavior",
    "com.apple.mobile.wireless_lockdown",
    "com.apple.mobile.internal",
    "com.apple.mobile.restriction",
    "com.apple.xcode.developerdomain",
    "com.apple.security.mac.amfi",
};

}  // namespace

Result<void> readLockdown(Session& session, RawData& record) {
  auto root = session.perform([&](lockdown::Client& c) -> Result<void> {
    record.UDID = c.Device().UDID;
    VK_ASSIGN_OR_RETURN(record.Root, c.GetDomain(""));
    return session.budget().keep(record.Root);
  });
  if (!root) return fail(stepError(StepDeviceInfo, "", root.error()));

  // Each read is its own operation, so a connection that drops costs one retry of that read
  // rather than every read after it. Once no new connection could be opened, the reads left are
  // not attempted and end in one line for the stage.
  const auto giveUp = [&] {
    record.Errors.push_back({StepDeviceInfo, "", *session.lost()});
    return Result<void>();
  };
  for (std::string_view key : kSingleKeys) {
    if (record.Root.contains(std::string(key))) continue;
    // A key the device does not know, or cannot give, is simply left out.
    auto read = session.perform([&](lockdown::Client& c) -> Result<void> {
      auto value = c.GetValue("", key);
      if (value) {
        VK_TRY(session.budget().keep(*value));
        record.Root[std::string(key)] = std::move(*value);
        return {};
      }
      if (is(value.error(), lockdown::ErrValueMissing)) return {};
      return fail(value.error());
    });
    if (!read && session.lost()) return giveUp();
  }

  for (std::string_view domain : kDomains) {
    auto read = session.perform([&](lockdown::Client& c) -> Result<void> {
      auto dict = c.GetDomain(domain);
      if (dict) {
        VK_TRY(session.budget().keep(*dict));
        record.Domains[std::string(domain)] = std::move(*dict);
        return {};
      }
      if (is(dict.error(), lockdown::ErrValueMissing)) return {};
      return fail(dict.error());
    });
    if (!read && session.lost()) return giveUp();
    if (!read) record.Errors.push_back({StepReadDomain, std::string(domain), read.error()});
    // Past the budget every further domain would be read only to be dropped.
    if (!read && as<services::TooLarge>(read.error())) break;
  }
  return {};
}

}  // namespace velkaro::inspect
