/*
 * Makes one pairing attempt and closes its connection whatever the outcome; the caller's `state`
 * carries over what the next attempt reuses.
 */
#include "device/pair.h"

#include "lockdown/client.h"

namespace velkaro::device {

Result<void> Pair(const usbmux::Settings& mux, std::int64_t deviceID, std::string_view udid,
                  std::string_view connectionType, lockdown::Pairing* state) {
  VK_ASSIGN_OR_RETURN(auto client, lockdown::Connect(mux, deviceID, udid, connectionType));
  auto record = client->Pair(state);
  (void)client->Close();
  if (!record) return fail(record.error());
  return {};
}

}  // namespace velkaro::device
