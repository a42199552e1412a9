// Masking of identifiers: every text a renderer shows from a report passes through present(),
// which unwraps the identifier marks inside it, or, while identifiers are hidden, puts each
// marked value's masked form in its place.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "inspect/record/id_mark.h"

namespace velkaro::inspect {

// The masked form of one identifier, by kind: a hardware address keeps its vendor half
// (38:53:9c:**:**:**); an IMEI or MEID keeps digits 1-3 and 12-14 of the fourteen they share,
// never the IMEI's check digit; an ECID is hidden whole; anything else keeps at most its first and
// last three characters, never more than a quarter of them each, around "***"; a value of six
// characters or fewer becomes "***", which does not tell its length.
std::string maskedForm(IdKind kind, std::string_view value);

// One pass over `text`: each marked value as it is (`hide` off) or in its masked form (on).
// Stray mark characters never reach the result; a mark cut before its end runs to the end.
std::string present(std::string_view text, bool hide);

// The text without its marks, for a value used as data (a key, a link, a comparison).
inline std::string plain(std::string_view text) { return present(text, false); }

using Mask = std::function<std::string(std::string_view)>;

// present() with `hide` fixed, for code that passes a mask along.
Mask masker(bool hide);

}  // namespace velkaro::inspect
