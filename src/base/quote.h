// Quoting of device-sent text inside error messages, and the plain form of device text in every
// text output, so a hostile answer cannot forge the rest of a message, a line, or the terminal.
#pragma once

#include <string>
#include <string_view>

namespace velkaro {

// Written here because {fmt}'s "{:?}" escapes in Rust's form (\u{1}), not the \x01 form these
// messages use.
// Double quotes around `s`, with quotes, backslashes, control bytes and bytes that are not
// valid UTF-8 escaped (\n, \t, \r, \xNN).
std::string quoted(std::string_view s);

// `s` with everything that could start a line, move the cursor, drive the terminal or reorder
// what the reader sees shown as a visible escape: \n, \r and \t; other C0 controls, DEL and
// bytes that are not valid UTF-8 as \xNN; C1 controls, the line and paragraph separators and
// the bidirectional controls as \uNNNN. Other text, Chinese and right-to-left letters included,
// is kept as it is. Every text output that holds device strings passes through this.
std::string plainText(std::string_view s);

}  // namespace velkaro
