// ErrorText: the one way any error becomes a sentence for the user, in the given language.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"

namespace velkaro::inspect {

// Known causes get their catalogue sentence; anything else keeps its own text, untranslated.
std::string ErrorText(std::string_view lang, const Error& err);

}  // namespace velkaro::inspect
