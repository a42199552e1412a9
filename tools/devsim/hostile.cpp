#include "devsim/hostile.h"

#include <memory>
#include <string>

namespace velkaro::devsim {

std::optional<Hostility> hostilityNamed(std::string_view name) {
  if (name == "forged-text") return Hostility::ForgedText;
  if (name == "forged-markup") return Hostility::ForgedMarkup;
  if (name == "huge-registry") return Hostility::HugeRegistry;
  if (name == "endless-apps") return Hostility::EndlessApps;
  if (name == "huge-value") return Hostility::HugeValue;
  return std::nullopt;
}

namespace {

void forgeTexts(Phone& phone, ServiceFixture& services, std::string_view name,
                std::string_view error, std::string_view batterySerial) {
  if (phone.lockdown) {
    auto lockdown = std::make_shared<LockdownFixture>(*phone.lockdown);
    lockdown->root["DeviceName"] = std::string(name);
    lockdown->rootByKey.erase("DeviceName");
    phone.lockdown = std::move(lockdown);
  }
  phone.name = name;
  services.browseError = error;
  services.gestalt["BatterySerialNumber"] = std::string(batterySerial);
}

}  // namespace

Phone makeHostile(Phone phone, Hostility h) {
  auto services = std::make_shared<ServiceFixture>(*phone.services);
  switch (h) {
    case Hostility::ForgedText:
      forgeTexts(phone, *services, kForgedName, kForgedError, kForgedError);
      break;
    case Hostility::ForgedMarkup:
      forgeTexts(phone, *services, kMarkupName, kMarkupError, kMarkupSerial);
      break;
    case Hostility::HugeRegistry:
      services->registryFiller = kRegistryFiller;
      break;
    case Hostility::EndlessApps:
      services->endlessBrowse = true;
      break;
    case Hostility::HugeValue:
      if (phone.lockdown) {
        auto lockdown = std::make_shared<LockdownFixture>(*phone.lockdown);
        lockdown->root["Filler"] = std::string(kHugeValue, 'v');
        phone.lockdown = std::move(lockdown);
      }
      break;
  }
  phone.services = std::move(services);
  return phone;
}

}  // namespace velkaro::devsim
