// A lockdown client on one end of an in-process stream pair and the test as the device on the
// other. Replies can be queued before the client asks; requests are read back afterwards.
#pragma once

#include <memory>

#include "base/socket.h"
#include "identity.h"
#include "lockdown/client.h"
#include "streams.h"
#include "usbmux/settings.h"

namespace velkaro::lockdown::testing {

struct ClientPipe {
  std::unique_ptr<Client> client;
  std::unique_ptr<Stream> device;
  RecordingStream* wire = nullptr;  // the client's side, for its deadlines and writes

  ClientPipe() {
    auto p = streamPair().value();
    auto recording = std::make_unique<RecordingStream>(std::move(p.first));
    wire = recording.get();
    client = std::make_unique<Client>(std::move(recording), usbmux::Device{7, "UDID-7", "USB"},
                                      usbmux::Settings{usbmux::addressFrom(""), "velkaro", ""});
    device = std::move(p.second);
  }

  void reply(const plistx::Dictionary& d) { sendFramed(*device, d); }
  plistx::Dictionary request() { return takeFramed(*device); }
};

}  // namespace velkaro::lockdown::testing
