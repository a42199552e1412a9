// The check shared by the property-list fuzz targets: what a reader accepts, each writer either
// refuses or writes so that reading it back and writing again gives the same bytes.
#pragma once

#include <cstdlib>

#include "plistx/plist.h"

namespace velkaro::plistx::fuzzing {

inline void checkRoundTrip(const Value& v) {
  for (auto encode : {&encodeXML, &encodeAppleXML, &encodeBinary}) {
    auto first = encode(v);
    if (!first) continue;  // e.g. a null has no XML form
    auto back = parse(*first);
    if (!back) std::abort();
    auto second = encode(*back);
    if (!second || *second != *first) std::abort();
  }
}

}  // namespace velkaro::plistx::fuzzing
