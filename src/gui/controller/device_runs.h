// The work of one device's run off the UI thread, handing each result to the UI thread through
// `post`: connecting (pairing first when needed) up to the first information, and the inspection.
// And the helpers that set a device's state back.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "attest/station.h"
#include "base/wait.h"
#include "gui/controller/app.h"
#include "gui/controller/device_state.h"
#include "history/location.h"
#include "usbmux/device.h"
#include "usbmux/settings.h"

namespace velkaro::gui {

// Basic values, a session (pairing first when needed), the first information; a cancelled run
// posts nothing.
void connectPhone(std::stop_token ctx, Post post, std::shared_ptr<devState> d,
                  const usbmux::Settings& mux, usbmux::Device dev, Wait wait,
                  std::chrono::milliseconds pairingRetry, const history::Env& historyEnv);
// The inspection; it runs to its end even when cancelled, posting and storing nothing then. The
// report is shown first and then stored. `closing` ends the history's work when the window closes.
void inspectPhone(std::stop_token token, Post post, std::shared_ptr<devState> d,
                  const usbmux::Settings& mux, usbmux::Device dev, std::string lang,
                  history::Env historyEnv, std::optional<attest::Station> signer,
                  std::stop_token closing);
// An inspection that stopped before its end keeps nothing; an earlier report stays.
void markCut(devState& d, Cut how);
// Leaves the stored inspection opened from the history for the phone's live page.
void closeStored(devState& d);
// Forgets what the window shows of the history for one phone.
void forgetHistory(devState& d);

}  // namespace velkaro::gui
