// Unicode helpers of the codec: UTF-8 validation and the conversions between the encodings that
// property lists carry (UTF-8, UTF-16BE, Latin-1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace velkaro::plistx {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view s);

// Decodes the code point starting at s[pos] of a string known to be valid UTF-8 and advances pos.
char32_t nextCodePoint(std::string_view s, std::size_t& pos);

void appendUtf8(std::string& out, char32_t cp);

// UTF-16BE code units to UTF-8. An unpaired surrogate becomes U+FFFD: one damaged name in a large
// device answer should not cost the whole answer.
std::string utf16beToUtf8(ByteView units);

// Bytes of a one-byte string: kept as they are when they form UTF-8, else read as Latin-1, so that
// every decoded string is valid UTF-8 and can be written again.
std::string singleByteToUtf8(ByteView bytes);

// Appends valid UTF-8 as UTF-16BE and gives the number of code units written.
std::size_t appendUtf16be(Bytes& out, std::string_view utf8);

bool isAscii(std::string_view s);

// Valid UTF-8 with the private-use characters U+E000 to U+E0FF replaced by U+FFFD. The report
// marks identifiers with them, so device text must not hold them; every string the readers
// decode passes through this.
void replaceMarkRange(std::string& s);
// The same for any bytes, appended to `out`; a lead byte of that range without its character
// becomes U+FFFD too, so that no byte can join what follows it into a mark character.
void appendWithoutMarkRange(std::string& out, std::string_view text);

// The characters (code points) of UTF-8 text, each as its bytes. Bytes that continue no
// character stay with the one before them, so any input splits without loss.
std::vector<std::string_view> splitCodePoints(std::string_view s);

}  // namespace velkaro::plistx
