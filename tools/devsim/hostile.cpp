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
  if (name == "long-identifiers") return Hostility::LongIdentifiers;
  if (name == "identifier-words") return Hostility::IdentifierWords;
  if (name == "path-serial") return Hostility::PathSerial;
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

// Root values set as the whole-domain answer has them, and dropped from the by-key answers that
// would otherwise give the phone's own.
void setRoot(Phone& phone, std::string_view key, std::string value) {
  if (!phone.lockdown) return;
  auto lockdown = std::make_shared<LockdownFixture>(*phone.lockdown);
  lockdown->root[std::string(key)] = std::move(value);
  lockdown->rootByKey.erase(std::string(key));
  phone.lockdown = std::move(lockdown);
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
    case Hostility::LongIdentifiers:
      setRoot(phone, "SerialNumber", "F17" + std::string(kLongIdentifier, 'K') + "PGD");
      setRoot(phone, "MLBSerialNumber", "C07" + std::string(kLongIdentifier, 'M') + "JKL");
      break;
    case Hostility::IdentifierWords:
      for (const IdentifierWord& w : kIdentifierWords)
        if (phone.lockdown && phone.lockdown->root.contains(std::string(w.key)))
          setRoot(phone, w.key, std::string(w.word));
      break;
    case Hostility::PathSerial:
      setRoot(phone, "SerialNumber", std::string(kPathSerial));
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
