#include "locales/join.h"

namespace velkaro::locales {
namespace {

template <typename Range>
std::string fold(const Messages& m, JoinMethod join, const Range& texts) {
  std::string result;
  for (const auto& text : texts) {
    if (std::string_view(text).empty()) continue;
    result = result.empty() ? std::string(text) : (m.*join)(result, text);
  }
  return result;
}

}  // namespace

std::string joinAll(const Messages& m, JoinMethod join, std::span<const std::string> texts) {
  return fold(m, join, texts);
}

std::string joinAll(const Messages& m, JoinMethod join,
                    std::initializer_list<std::string_view> texts) {
  return fold(m, join, texts);
}

}  // namespace velkaro::locales
