// Arguments of a catalogue message: a value per placeholder name.
// Text, integer or floating point, as the message metadata declares them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace velkaro::locales {

using Arg = std::variant<std::string, std::int64_t, double>;

// Ordered with a transparent comparator so that lookups by string_view do not allocate.
using Args = std::map<std::string, Arg, std::less<>>;

}  // namespace velkaro::locales
