/*
 * Holds one process-wide Settings object, built with defaults on first use and replaced by
 * setSettings.
 */
#include "usbmux/settings.h"

#include <utility>

namespace velkaro::usbmux {
namespace {

Settings& current() {
  static Settings s;
  return s;
}

}  // namespace

void setSettings(Settings s) { current() = std::move(s); }

const Settings& settings() { return current(); }

}  // namespace velkaro::usbmux
