// The binary property-list reader ("bplist00"). Every offset, length and reference is checked
// before use; reference cycles, deep nesting and shared references that would expand beyond the
// node and byte limits are refused before any value is built.
#pragma once

#include "base/bytes.h"
#include "base/error.h"
#include "plistx/value.h"

namespace velkaro::plistx {

Result<Value> parseBinary(ByteView data);

}  // namespace velkaro::plistx
