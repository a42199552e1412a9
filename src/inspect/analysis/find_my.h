// The Activation Lock (Find My) state as the device reports it, shared by the security checks
// and the overview.
#pragma once

#include <string>
#include <string_view>

#include "inspect/record/raw_data.h"

namespace velkaro::inspect {

struct FindMyState {
  bool on = false;
  bool known = false;
  std::string note;  // where the state came from, when it was not the Find My domain
};

// From the Find My domain, else from the NVRAM flags, else unknown.
FindMyState findMyState(const RawData& raw, std::string_view lang);

}  // namespace velkaro::inspect
