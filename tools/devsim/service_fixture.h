// ServiceFixture: what a phone's device services answer, read from the files beside phone.json
// (see fixtures/README.md): the diagnostics relay's IORegistry entries, MobileGestalt answers,
// SysCfg block and "All" summary; the crash-report folders; the apps; the profiles and cloud
// configuration; and the "services" entry of phone.json that tunes how they behave.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "base/error.h"
#include "devsim/afc_tree.h"
#include "plistx/value.h"

namespace velkaro::devsim {

struct ServiceFixture {
  // Plane name ("IOService", "IODeviceTree") to the plane's root entry with its children.
  std::map<std::string, plistx::Dictionary> ioregistry;
  plistx::Dictionary gestalt;      // MobileGestalt key to answer
  std::optional<Bytes> sysCfg;     // the factory block, answered as MobileGestalt "SysCfg"
  plistx::Dictionary all;          // the "All" answer's Diagnostics dictionary
  AfcTree crashReports;            // what com.apple.crashreportcopymobile serves
  AfcTree rootFiles;               // what com.apple.afc2 serves
  plistx::Array apps;              // installed apps with every attribute
  plistx::Dictionary profileList;  // the GetProfileList answer, without its Status
  plistx::Dictionary cloudConfiguration;

  // Behaviour, from the "services" entry of phone.json.
  int relayRefusals = 0;      // first relay starts whose port refuses the connection (result 3)
  bool mobileGestalt = true;  // false: MobileGestalt answers "MobileGestaltDeprecated"
  int browseBatch = 10;       // apps per installation-proxy reply
  std::string browseError;    // when set, Browse fails with this "Error" after its first reply
  std::chrono::microseconds moverDelay{0};  // before the crash mover's "ping"

  // A tampered phone's behaviour (see hostile.h); no fixture file sets these.
  std::size_t registryFiller = 0;  // bytes of filler text added to every IORegistry answer
  bool endlessBrowse = false;      // Browse repeats its batches and never says Complete
};

// Reads the service files of the phone in `folder`; `services` is the "services" entry of
// phone.json or null. MobileGestalt defaults to off from iOS 17.4 (`productVersion`), as on real
// phones.
Result<ServiceFixture> loadServiceFixture(const std::filesystem::path& folder,
                                          const nlohmann::json* services,
                                          const std::string& productVersion,
                                          const std::string& buildVersion);

// Whether an iOS version ("17.4.1") has MobileGestalt queries switched off.
bool gestaltDisabledOn(const std::string& productVersion);

}  // namespace velkaro::devsim
