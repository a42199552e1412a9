// Sessions: StartSession, and the switch to TLS when the device asks for it.
#include "lockdown/client.h"
#include "lockdown/errors.h"
#include "lockdown/tls_client.h"
#include "plistx/plist.h"

namespace velkaro::lockdown {

Result<void> Client::StartSession(const usbmux::PairRecord& record) {
  VK_ASSIGN_OR_RETURN(Reply reply, call({{"Request", "StartSession"},
                                         {"ProtocolVersion", "2"},
                                         {"HostID", record.HostID},
                                         {"SystemBUID", record.SystemBUID}}));
  if (reply.refusal) {
    std::string_view code = deviceCode(*reply.refusal);
    if (code == "InvalidHostID" || code == "InvalidPairRecord") return fail(ErrPairRecordRejected);
    return fail(*reply.refusal);
  }

  const plistx::Value* id = plistx::find(reply.dict, "SessionID");
  sessionID = id ? plistx::String(*id).value_or("") : "";
  rec = record;

  const plistx::Value* ssl = plistx::find(reply.dict, "EnableSessionSSL");
  if (!ssl || !plistx::Bool(*ssl)) return {};
  auto secured = ClientTLS(std::move(conn), record);
  if (!secured) {
    // The stream is closed and its bytes are out of step: nothing more may be sent, not even
    // a StopSession.
    broken = true;
    return failWrap("lockdown session TLS", secured.error());
  }
  conn = std::move(*secured);
  tls = true;
  return {};
}

}  // namespace velkaro::lockdown
