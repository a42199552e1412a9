// The -verify and -verify-code modes: whether a report or its QR text is authentic, who signed
// it, what it attests, and whether this computer trusts the key, in the interface language.
#pragma once

#include <string>
#include <string_view>

#include "cli/run.h"

namespace velkaro::cli {

struct VerifyRequest {
  std::string file;    // -verify
  std::string code;    // -verify-code
  std::string serial;  // read from the phone, to compare; may be empty
  std::string imei;
};

// The exit status: 0 authentic and signed by a trusted key, 3 authentic but signed by a key this
// computer does not know, 1 not authentic (or not of the phone whose serial or IMEI was given),
// 2 a file that cannot be read.
int verifyReport(std::string_view lang, const VerifyRequest& request, const Io& io);

}  // namespace velkaro::cli
