// Joins any number of texts with one of the two-text joining messages, so that each language
// keeps its own punctuation: joinAll(m, &Messages::JoinClauses, {"a", "", "b"}) gives "a; b".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "locales/messages.h"

namespace velkaro::locales {

// One of JoinSentences, JoinList, JoinEnumeration or JoinClauses.
using JoinMethod = std::string (Messages::*)(std::string_view first, std::string_view next) const;

// Folds the texts left to right through `join`, skipping empty ones; no text gives "".
std::string joinAll(const Messages& m, JoinMethod join, std::span<const std::string> texts);
std::string joinAll(const Messages& m, JoinMethod join,
                    std::initializer_list<std::string_view> texts);

// Like joinAll over the first `most` non-empty texts; the others are counted by the ListMore
// message ("a, b and 3 more"), so a phone's list of any length gives a text of bounded length.
std::string joinFirst(const Messages& m, JoinMethod join, std::span<const std::string> texts,
                      std::size_t most);

}  // namespace velkaro::locales
