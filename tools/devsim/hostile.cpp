#include "devsim/hostile.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "devsim/panic_log_file.h"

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
  if (name == "panic-flood") return Hostility::PanicFlood;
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

void addMade(AfcTree& tree, const std::string& name, std::string start, std::uint64_t size,
             char fill) {
  AfcFile f;
  f.made = std::make_shared<const std::string>(std::move(start));
  f.size = std::max<std::uint64_t>(size, f.made->size());
  f.fill = fill;
  tree.folders["/"].push_back(name);
  tree.files["/" + name] = std::move(f);
}

void floodPanics(AfcTree& tree, const std::string& product) {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  const std::string header = "{\"bug_type\":\"210\",\"os_version\":\"iPhone OS 17.5.1 (21F90)\"}\n";
  addMade(tree, panicLogName(now - minutes(1)), header + R"({"panicString":"panic(cpu 0): )",
          kHugePanicLog, 'A');
  addMade(tree, panicLogName(now - minutes(2)), header + "<html>\x01\xff not JSON", 0, ' ');
  addMade(tree, panicLogName(now - minutes(3)), header + R"({"panicString":")", kHugePanicString,
          'B');
  addMade(tree, panicLogName(now - minutes(4)),
          panicLogFile({.when = now - minutes(4),
                        .osVersion = "iPhone OS 17.5.1 (21F90)",
                        .product = product,
                        .panicString = std::string(kForgedPanic),
                        .textBody = false,
                        .serial = 1}),
          0, ' ');
  // One body shared by the flood: the names are what there are thousands of.
  auto body = std::make_shared<const std::string>(panicLogFile(
      {.when = now - hours(1),
       .osVersion = "iPhone OS 17.5.1 (21F90)",
       .product = product,
       .panicString = "panic(cpu 2 caller 0xfffffff01d2f7c3c): userspace watchdog timeout: no "
                      "successful checkins from thermalmonitord in 180 seconds",
       .textBody = false,
       .serial = 2}));
  for (int i = 0; i < kPanicFlood; ++i) {
    AfcFile f;
    f.made = body;
    f.size = body->size();
    const std::string name = fmt::format("panic-full-{:05}.ips", i);
    tree.folders["/"].push_back(name);
    tree.files["/" + name] = std::move(f);
  }
  std::sort(tree.folders["/"].begin(), tree.folders["/"].end());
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
    case Hostility::PanicFlood:
      floodPanics(services->crashReports, phone.productType);
      break;
  }
  phone.services = std::move(services);
  return phone;
}

}  // namespace velkaro::devsim
