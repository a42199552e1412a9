#include "cli/open_device.h"

#include <algorithm>
#include <string>
#include <thread>

#include "device/open.h"
#include "device/pair.h"
#include "inspect/record/error_text.h"
#include "locales/messages.h"
#include "lockdown/errors.h"
#include "lockdown/pairing.h"
#include "usbmux/conn.h"

namespace velkaro::cli {
namespace {

void printLine(const Io& io, const std::string& text) {
  std::fputs((text + "\n").c_str(), io.err);
  std::fflush(io.err);
}

Result<usbmux::Device> chooseDevice(const usbmux::Settings& mux, std::string_view lang,
                                    std::string_view udid) {
  VK_ASSIGN_OR_RETURN(auto devices, usbmux::ListDevices(mux));
  auto found = std::find_if(devices.begin(), devices.end(), [&](const usbmux::Device& d) {
    return udid.empty() || d.UDID == udid;
  });
  if (found == devices.end()) return fail(locales::In(lang).ErrorNoDevice());
  return *found;
}

Result<OpenedDevice> openChosen(const usbmux::Settings& mux, const usbmux::Device& dev) {
  VK_ASSIGN_OR_RETURN(auto client, device::Open(mux, dev.DeviceID, dev.UDID, dev.ConnectionType));
  return OpenedDevice{dev, std::move(client)};
}

// The user has to act on the phone; keep asking until they do or pairing fails for good.
Result<OpenedDevice> pairThenOpen(std::string_view lang, const usbmux::Device& dev,
                                  const usbmux::Settings& mux, const Notice& notice,
                                  const Wait& wait) {
  notice(locales::In(lang).CliPairing());
  lockdown::Pairing pairing;
  for (;;) {
    auto paired = device::Pair(mux, dev.DeviceID, dev.UDID, dev.ConnectionType, &pairing);
    if (paired) return openChosen(mux, dev);
    const Error& err = paired.error();
    if (!is(err, lockdown::ErrPairingPending) && !is(err, lockdown::ErrPasswordProtected))
      return fail(err);
    notice(inspect::ErrorText(lang, err));
    wait(kPairingRetryWait);
  }
}

}  // namespace

void sleepWait(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }

Result<OpenedDevice> openListed(std::string_view lang, const usbmux::Device& dev,
                                const usbmux::Settings& mux, const Notice& notice,
                                const Wait& wait) {
  auto opened = openChosen(mux, dev);
  if (opened || !is(opened.error(), device::ErrNotTrusted)) return opened;
  return pairThenOpen(lang, dev, mux, notice, wait);
}

Result<OpenedDevice> openDevice(std::string_view lang, std::string_view udid, const Io& io,
                                const Wait& wait) {
  VK_ASSIGN_OR_RETURN(usbmux::Device dev, chooseDevice(io.mux, lang, udid));
  return openListed(
      lang, dev, io.mux, [&](const std::string& text) { printLine(io, text); }, wait);
}

}  // namespace velkaro::cli
