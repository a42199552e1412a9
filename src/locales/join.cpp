#include "locales/join.h"

#include <optional>

namespace velkaro::locales {
namespace {

// What a joining message puts before, between and after its two texts. Joining n texts through
// it gives before^(n-1), the first text, then between + text + after for each further text,
// so the whole join costs one format and linear copying instead of formatting the growing text
// again for every item.
struct Frame {
  std::string before, between, after;
};

// Markers from the private-use area, which no message holds.
constexpr std::string_view kFirstMark = "\uE000";
constexpr std::string_view kNextMark = "\uE001";

std::optional<Frame> frameOf(const Messages& m, JoinMethod join) {
  const std::string t = (m.*join)(kFirstMark, kNextMark);
  const auto first = t.find(kFirstMark);
  const auto next = t.find(kNextMark);
  const bool once = first != std::string::npos && next != std::string::npos &&
                    t.find(kFirstMark, first + 1) == std::string::npos &&
                    t.find(kNextMark, next + 1) == std::string::npos;
  if (!once || next < first + kFirstMark.size()) return std::nullopt;
  return Frame{t.substr(0, first),
               t.substr(first + kFirstMark.size(), next - first - kFirstMark.size()),
               t.substr(next + kNextMark.size())};
}

template <typename Range>
std::string fold(const Messages& m, JoinMethod join, const Range& texts) {
  std::vector<std::string_view> parts;
  for (const auto& text : texts)
    if (!std::string_view(text).empty()) parts.emplace_back(text);
  if (parts.empty()) return {};
  const std::optional<Frame> frame = frameOf(m, join);
  if (!frame) {
    // A message whose texts do not each appear once in order: fold through it as it stands.
    std::string result(parts.front());
    for (std::size_t i = 1; i < parts.size(); ++i) result = (m.*join)(result, parts[i]);
    return result;
  }
  std::string result;
  for (std::size_t i = 1; i < parts.size(); ++i) result += frame->before;
  result += parts.front();
  for (std::size_t i = 1; i < parts.size(); ++i) {
    result += frame->between;
    result += parts[i];
    result += frame->after;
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

std::string joinFirst(const Messages& m, JoinMethod join, std::span<const std::string> texts,
                      std::size_t most) {
  std::vector<std::string> shown;
  std::int64_t more = 0;
  for (const std::string& text : texts) {
    if (text.empty()) continue;
    if (shown.size() < most)
      shown.push_back(text);
    else
      ++more;
  }
  std::string joined = joinAll(m, join, shown);
  return more == 0 ? joined : m.ListMore(joined, more);
}

}  // namespace velkaro::locales
