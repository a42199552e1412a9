#include "cli/open_device.h"

#include <algorithm>
#include <string>

#include "device/open_trusted.h"
#include "inspect/record/error_text.h"
#include "locales/messages.h"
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

}  // namespace

Result<OpenedDevice> openListed(std::string_view lang, const usbmux::Device& dev,
                                const usbmux::Settings& mux, const Notice& notice,
                                const Wait& wait) {
  device::PairingWatch watch{
      .started = [&] { notice(locales::In(lang).CliPairing()); },
      .waiting = [&](const Error& err) { notice(inspect::ErrorText(lang, err)); },
      .wait = wait,
      .retry = kPairingRetryWait,
      .stop = {},
  };
  VK_ASSIGN_OR_RETURN(auto client, device::OpenTrusted(mux, dev, watch));
  return OpenedDevice{dev, std::move(client)};
}

Result<OpenedDevice> openDevice(std::string_view lang, std::string_view udid, const Io& io,
                                const Wait& wait) {
  VK_ASSIGN_OR_RETURN(usbmux::Device dev, chooseDevice(io.mux, lang, udid));
  return openListed(
      lang, dev, io.mux, [&](const std::string& text) { printLine(io, text); }, wait);
}

}  // namespace velkaro::cli
