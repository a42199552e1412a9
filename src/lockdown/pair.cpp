// Pairing with the device: one attempt, reusing the caller's identity across attempts.
#include "lockdown/client.h"
#include "lockdown/errors.h"
#include "lockdown/host_id.h"
#include "plistx/plist.h"
#include "usbmux/conn.h"

namespace velkaro::lockdown {
namespace {

// Opens a multiplexer connection just for this query. The result is held in buid so that Close
// also runs when ReadBUID fails, and the error is returned after it.
Result<std::string> readBUID(const usbmux::Settings& settings) {
  VK_ASSIGN_OR_RETURN(auto mux, usbmux::Dial(settings));
  auto buid = mux->ReadBUID();
  mux->Close();
  return buid;
}

Result<void> savePairRecord(const usbmux::Settings& settings, const usbmux::Device& dev,
                            const usbmux::PairRecord& record) {
  // Dial's result is tested by hand, as is the save below, so that either failure carries the
  // "save pair record" prefix. Close runs before the outcome of the save is looked at.
  auto mux = usbmux::Dial(settings);
  if (!mux) return failWrap("save pair record", mux.error());
  auto saved = (*mux)->SavePairRecord(dev.UDID, dev.DeviceID, record);
  (*mux)->Close();
  if (!saved) return failWrap("save pair record", saved.error());
  return {};
}

// Makes a new host identity for the device's key; only called when the key is new.
Result<void> renewIdentity(const usbmux::Settings& settings, Pairing& state,
                           const Bytes& devicePub) {
  // Everything that can fail comes before the first write to state. A failed renewal therefore
  // leaves the caller's earlier key, IDs and certificates together as they were.
  VK_ASSIGN_OR_RETURN(std::string buid, readBUID(settings));
  VK_ASSIGN_OR_RETURN(pairCerts certs, makeCertificates(devicePub));
  VK_ASSIGN_OR_RETURN(std::string hostID, newHostID());
  state.devicePub = devicePub;
  state.buid = std::move(buid);
  state.hostID = std::move(hostID);
  state.certs = std::make_shared<const pairCerts>(std::move(certs));
  return {};
}

}  // namespace

// Makes one attempt and leaves the identity in state, so a caller that gets ErrPairingPending
// should pass the same Pairing again. A fresh one would present another HostID and other
// certificates.
Result<usbmux::PairRecord> Client::Pair(Pairing* state) {
  auto key = GetValue("", "DevicePublicKey");
  if (!key) return failWrap("read DevicePublicKey", key.error());
  const Bytes* devicePub = key->get<Bytes>();
  if (!devicePub) return fail("DevicePublicKey is not data");

  // Null certs mark a state not yet filled. Past this point certs is set, because renewIdentity
  // either fills it or makes Pair return.
  if (!state->certs || state->devicePub != *devicePub)
    VK_TRY(renewIdentity(mux, *state, *devicePub));
  const pairCerts& certs = *state->certs;

  std::string wifi;
  // The address is optional: a failed read leaves it empty and pairing goes on, unless broken is
  // set.
  if (auto address = GetValue("", "WiFiAddress"))
    wifi = plistx::String(*address).value_or("");
  else if (broken)
    return fail(address.error());

  // Only certificates and IDs go to the device. The two private keys appear solely in the result
  // built further down.
  plistx::Dictionary record{
      {"DeviceCertificate", certs.device}, {"HostCertificate", certs.host},
      {"RootCertificate", certs.root},     {"SystemBUID", state->buid},
      {"HostID", state->hostID},
  };
  VK_ASSIGN_OR_RETURN(
      Reply reply, call({{"Request", "Pair"},
                         {"ProtocolVersion", "2"},
                         {"PairRecord", std::move(record)},
                         {"PairingOptions", plistx::Dictionary{{"ExtendedPairingErrors", true}}}}));
  if (reply.refusal) {
    std::string_view code = deviceCode(*reply.refusal);
    if (code == "PasswordProtected") return fail(ErrPasswordProtected);
    if (code == "UserDeniedPairing") return fail(ErrUserDenied);
    if (code == "PairingDialogResponsePending") return fail(ErrPairingPending);
    return fail(*reply.refusal);
  }

  const plistx::Value* escrow = plistx::find(reply.dict, "EscrowBag");
  // A missing bag, or one that is not data, becomes empty bytes, which StartService takes as
  // having no bag to send.
  const Bytes* escrowBag = escrow ? escrow->get<Bytes>() : nullptr;
  usbmux::PairRecord result{
      .HostID = state->hostID,
      .SystemBUID = state->buid,
      .HostCertificate = certs.host,
      .HostPrivateKey = certs.hostKey,
      .DeviceCertificate = certs.device,
      .RootCertificate = certs.root,
      .RootPrivateKey = certs.rootKey,
      .EscrowBag = escrowBag ? *escrowBag : Bytes{},
      .WiFiMACAddress = std::move(wifi),
  };
  // The device has accepted the pairing by now, yet a failed save still fails the call. The
  // identity stays in state, so another attempt with it sends the same certificates.
  VK_TRY(savePairRecord(mux, dev, result));
  return result;
}

}  // namespace velkaro::lockdown
