// The multiplexer client's process-wide settings: the program name and application identifier
// that every request carries. Written once at start-up, before any request, and only read after.
#pragma once

#include <string>

namespace velkaro::usbmux {

struct Settings {
  // "ProgName" and the first part of "ClientVersionString" in every request.
  std::string ProgName = "usbmux";
  // "BundleID" in every request; left out while empty.
  std::string BundleID;
};

// Replaces the settings. Call before the first request; nothing guards later changes.
void setSettings(Settings s);
const Settings& settings();

}  // namespace velkaro::usbmux
