/*
 * Turns a comma-separated script into steps and then hands out one answer per pairing attempt.
 * parse() empties the default step list and refuses the whole text at the first bad item, so a
 * script it returns has at least one step. next() depends on that, because it indexes the steps
 * without checking.
 */
#include "devsim/pairing_script.h"

#include <fmt/format.h>

#include <charconv>

namespace velkaro::devsim {
namespace {

constexpr std::pair<std::string_view, PairingAnswer> kNames[] = {
    {"locked", PairingAnswer::Locked},
    {"pending", PairingAnswer::Pending},
    {"trusted", PairingAnswer::Trusted},
    {"denied", PairingAnswer::Denied},
};

std::string_view nameOf(PairingAnswer a) {
  for (const auto& [name, answer] : kNames)
    if (answer == a) return name;
  return "?";
}

}  // namespace

Result<PairingScript> PairingScript::parse(std::string_view text) {
  PairingScript script;
  script.steps.clear();
  // Runs once even for empty text: the empty item matches no name, so "" fails, as does a trailing
  // comma.
  for (std::size_t start = 0; start != std::string_view::npos;) {
    const std::size_t comma = text.find(',', start);
    std::string_view item =
        text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    start = comma == std::string_view::npos ? comma : comma + 1;
    Step step;
    std::string_view name = item.substr(0, item.find(':'));
    bool known = false;
    for (const auto& [n, answer] : kNames)
      if (n == name) {
        step.answer = answer;
        known = true;
      }
    if (!known)
      return fail(fmt::format("pairing step {:?}: use locked, pending, trusted or denied", item));
    if (name.size() < item.size()) {
      std::string_view count = item.substr(name.size() + 1);
      auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), step.attempts);
      // The end check refuses "2x", which from_chars would read as 2.
      if (ec != std::errc() || end != count.data() + count.size() || step.attempts < 1)
        return fail(
            fmt::format("pairing step {:?}: the count must be a whole number from 1", item));
    }
    script.steps.push_back(step);
  }
  return script;
}

PairingAnswer PairingScript::next() {
  ++answered;
  const Step& step = steps[current];
  // The last step is never counted, so it repeats for good. With "locked:2,trusted" the second
  // call raises usedInStep to 2 and moves on, but still returns Locked.
  if (current + 1 < steps.size() && ++usedInStep >= step.attempts) {
    ++current;
    usedInStep = 0;
  }
  return step.answer;
}

std::string PairingScript::text() const {
  std::string out;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i) out += ',';
    out += nameOf(steps[i].answer);
    if (i + 1 < steps.size()) out += fmt::format(":{}", steps[i].attempts);
  }
  return out;
}

}  // namespace velkaro::devsim
