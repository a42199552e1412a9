// Quoting of device-sent text inside error messages, so a hostile answer cannot forge the rest
// of the message.
#pragma once

#include <string>
#include <string_view>

namespace velkaro {

// Written here because {fmt}'s "{:?}" escapes in Rust's form (\u{1}), not the \x01 form these
// messages use.
// Double quotes around `s`, with quotes, backslashes, control bytes and bytes that are not
// valid UTF-8 escaped (\n, \t, \r, \xNN).
std::string quoted(std::string_view s);

}  // namespace velkaro
