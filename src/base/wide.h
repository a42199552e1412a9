// UTF-8 and the UTF-16 of the Windows API. The program keeps every text in UTF-8 and converts
// only at the system's edge, so that names outside the ANSI code page survive.
#pragma once

#ifdef _WIN32
#include <string>
#include <string_view>

namespace velkaro {

// Invalid input turns into U+FFFD rather than failing: these texts are shown, not parsed.
std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

}  // namespace velkaro
#endif
