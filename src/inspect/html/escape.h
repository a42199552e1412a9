// escapeText: the one way a text reaches the HTML report. Whatever a phone sends, it arrives as
// text, never as markup, and leaves the document valid HTML5.
#pragma once

#include <string>
#include <string_view>

namespace velkaro::inspect::html {

// The plain form of `s` (plainText: line breaks, controls, bidirectional overrides and bad
// UTF-8 as visible escapes), with &, <, >, " and ' written as character references and
// Unicode noncharacters as visible \uNNNN escapes, so the result is safe both as element text
// and inside a double-quoted attribute.
std::string escapeText(std::string_view s);

}  // namespace velkaro::inspect::html
