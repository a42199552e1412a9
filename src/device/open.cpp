/*
 * Fetches the pair record from the multiplexer, then connects to the device and starts a session
 * with that record. A missing record and a rejected one both become ErrNotTrusted, the error on
 * which OpenTrusted starts pairing.
 */
#include "device/open.h"

#include "lockdown/errors.h"
#include "usbmux/conn.h"
#include "usbmux/errors.h"

namespace velkaro::device {
namespace {

Result<usbmux::PairRecord> readPairRecord(const usbmux::Settings& settings, std::string_view udid) {
  VK_ASSIGN_OR_RETURN(auto conn, usbmux::Dial(settings));
  auto record = conn->ReadPairRecord(udid);
  // Closed whether or not the read succeeded; the lockdown connection is made separately.
  conn->Close();
  return record;
}

}  // namespace

Result<std::unique_ptr<lockdown::Client>> Open(const usbmux::Settings& mux, std::int64_t deviceID,
                                               std::string_view udid,
                                               std::string_view connectionType) {
  auto record = readPairRecord(mux, udid);
  if (!record) {
    if (is(record.error(), usbmux::ErrNoPairRecord)) return fail(ErrNotTrusted);
    return fail(record.error());
  }
  // Connecting only after the record is in hand spares an unpaired device a useless connection.
  VK_ASSIGN_OR_RETURN(auto client, lockdown::Connect(mux, deviceID, udid, connectionType));
  auto session = client->StartSession(*record);
  if (session) return client;
  (void)client->Close();
  if (is(session.error(), lockdown::ErrPairRecordRejected)) return fail(ErrNotTrusted);
  return failWrap("start session", session.error());
}

}  // namespace velkaro::device
