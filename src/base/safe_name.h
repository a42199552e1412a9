// The part of a file name that comes from a phone (its serial number, its UDID), made safe to put
// in a folder: nothing in it can name another folder, hide the file or overflow a name.
#pragma once

#include <string>
#include <string_view>

namespace velkaro {

inline constexpr std::size_t kSafeNameLimit = 64;

// Every character but ASCII letters, digits, "-" and "_" becomes "_", and the text is cut to
// kSafeNameLimit bytes.
std::string safeNamePart(std::string_view id);

}  // namespace velkaro
