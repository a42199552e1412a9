// The XML property-list reader (on expat). DTDs are never processed: a document with an internal
// subset or an entity reference beyond the five predefined ones is refused. Raw control
// characters, which Apple's writer leaves in strings, are read as the characters they are.
#pragma once

#include "base/bytes.h"
#include "base/error.h"
#include "plistx/value.h"

namespace velkaro::plistx {

Result<Value> parseXML(ByteView data);

}  // namespace velkaro::plistx
