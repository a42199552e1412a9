/*
 * Converts pair records to and from property lists, going through a dictionary in both directions.
 * Decoding fails only when the property list itself cannot be decoded; whether the record is
 * complete is left to the caller, as Conn::ReadPairRecord does.
 */
#include "usbmux/pair_record.h"

#include "plistx/plist.h"

namespace velkaro::usbmux {
namespace {

// Another tool may have written a PEM field as a string; its bytes are the same either way.
Bytes bytesField(const plistx::Dictionary& d, std::string_view key) {
  const plistx::Value* v = plistx::find(d, key);
  if (!v) return {};
  // Data is tried first; a string is copied byte for byte with no decoding, and a value of another
  // kind, such as an integer, gives an empty field.
  if (const Bytes* b = v->get<Bytes>()) return *b;
  if (const std::string* s = v->get<std::string>()) return Bytes(s->begin(), s->end());
  return {};
}

}  // namespace

// Writes all nine keys, even for empty fields. The key names must match those in pairRecordFrom,
// or a saved field would come back empty.
plistx::Dictionary toDictionary(const PairRecord& r) {
  return {
      {"HostID", r.HostID},
      {"SystemBUID", r.SystemBUID},
      {"HostCertificate", r.HostCertificate},
      {"HostPrivateKey", r.HostPrivateKey},
      {"DeviceCertificate", r.DeviceCertificate},
      {"RootCertificate", r.RootCertificate},
      {"RootPrivateKey", r.RootPrivateKey},
      {"EscrowBag", r.EscrowBag},
      {"WiFiMACAddress", r.WiFiMACAddress},
  };
}

PairRecord pairRecordFrom(const plistx::Dictionary& d) {
  return {
      .HostID = plistx::StringAt(d, "HostID"),
      .SystemBUID = plistx::StringAt(d, "SystemBUID"),
      .HostCertificate = bytesField(d, "HostCertificate"),
      .HostPrivateKey = bytesField(d, "HostPrivateKey"),
      .DeviceCertificate = bytesField(d, "DeviceCertificate"),
      .RootCertificate = bytesField(d, "RootCertificate"),
      .RootPrivateKey = bytesField(d, "RootPrivateKey"),
      .EscrowBag = bytesField(d, "EscrowBag"),
      .WiFiMACAddress = plistx::StringAt(d, "WiFiMACAddress"),
  };
}

Result<Bytes> encodePairRecord(const PairRecord& r) {
  return plistx::encodeXML(plistx::Value(toDictionary(r)));
}

Result<PairRecord> decodePairRecord(ByteView data) {
  VK_ASSIGN_OR_RETURN(plistx::Dictionary d, plistx::Decode(data));
  return pairRecordFrom(d);
}

}  // namespace velkaro::usbmux
