// Pairing: the caller's state across the attempts of one pairing. The first attempt makes the
// host identity; later attempts reuse it until the device shows another public key.
#pragma once

#include <memory>
#include <string>

#include "base/bytes.h"
#include "lockdown/certificates.h"

namespace velkaro::lockdown {

struct Pairing {
  Bytes devicePub;   // the device's public key as it gave it (PEM text)
  std::string buid;  // the multiplexer's system BUID
  std::string hostID;
  std::shared_ptr<const pairCerts> certs;  // null in an empty record
};

}  // namespace velkaro::lockdown
