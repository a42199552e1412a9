// PairRecord: the host's trust record for one device, which the multiplexer stores for us.
// Encoded as a property-list dictionary with one key per field; byte fields are data.
#pragma once

#include <string>

#include "base/bytes.h"
#include "base/error.h"
#include "plistx/value.h"

namespace velkaro::usbmux {

struct PairRecord {
  std::string HostID;      // upper-case UUID text
  std::string SystemBUID;  // the multiplexer's BUID at pairing time
  Bytes HostCertificate;   // PEM
  Bytes HostPrivateKey;    // PEM
  Bytes DeviceCertificate;
  Bytes RootCertificate;
  Bytes RootPrivateKey;
  Bytes EscrowBag;
  std::string WiFiMACAddress;

  bool operator==(const PairRecord&) const = default;
};

plistx::Dictionary toDictionary(const PairRecord& r);
// Reads the fields by key name; missing keys or values of another kind leave a field empty.
PairRecord pairRecordFrom(const plistx::Dictionary& d);

// Compact XML, the form SavePairRecord sends.
Result<Bytes> encodePairRecord(const PairRecord& r);
// Either property-list form, as stored by us or by another tool.
Result<PairRecord> decodePairRecord(ByteView data);

}  // namespace velkaro::usbmux
