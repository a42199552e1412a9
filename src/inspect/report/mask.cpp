#include "inspect/report/mask.h"

#include <re2/re2.h>

#include <memory>
#include <unordered_map>

#include "inspect/analysis/identifiers.h"

namespace velkaro::inspect {
namespace {

// Character counts and cuts follow UTF-8 code points, so a name with accents is not split
// inside a letter; every byte that is not a continuation byte starts a character.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

std::size_t characterCount(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += startsCharacter(c) ? 1 : 0;
  return n;
}

// The byte offset where character `index` starts (the length when there are fewer).
std::size_t offsetOfCharacter(std::string_view s, std::size_t index) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!startsCharacter(s[i])) continue;
    if (seen == index) return i;
    ++seen;
  }
  return s.size();
}

std::vector<std::string_view> splitColons(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = s.find(':', start);
    parts.push_back(s.substr(start, colon == std::string_view::npos ? colon : colon - start));
    if (colon == std::string_view::npos) return parts;
    start = colon + 1;
  }
}

}  // namespace

std::string maskID(std::string_view id) {
  if (const auto parts = splitColons(id); parts.size() == 6) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) out += ':';
      out += i == 3 ? std::string_view("**") : parts[i];
    }
    return out;
  }
  const std::size_t count = characterCount(id);
  if (count > 6) {
    const std::size_t tail = offsetOfCharacter(id, count - 3);
    return std::string(id.substr(0, offsetOfCharacter(id, 3))) + "***" +
           std::string(id.substr(tail));
  }
  return std::string(count, '*');
}

Mask masker(bool hideIDs, std::vector<std::string> identifiers) {
  if (!hideIDs) return [](std::string_view text) { return std::string(text); };
  // One alternation of the quoted identifiers: RE2's leftmost-first matching gives the earliest
  // place and, at one place, the alternative listed first. Latin-1 compares bytes as they are.
  std::string pattern;
  auto masked = std::make_shared<std::unordered_map<std::string, std::string>>();
  for (const std::string& id : identifiers) {
    if (id.empty() || masked->contains(id)) continue;
    if (!pattern.empty()) pattern += '|';
    pattern += RE2::QuoteMeta(id);
    masked->emplace(id, maskID(id));
  }
  if (masked->empty()) return [](std::string_view text) { return std::string(text); };
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingLatin1);
  auto re = std::make_shared<const RE2>(pattern, options);
  return [re, masked](std::string_view text) {
    const re2::StringPiece all(text.data(), text.size());
    re2::StringPiece match;
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size() && re->Match(all, pos, all.size(), RE2::UNANCHORED, &match, 1)) {
      const auto at = static_cast<std::size_t>(match.data() - all.data());
      out.append(text.substr(pos, at - pos));
      out += masked->at(std::string(match.data(), match.size()));
      pos = at + match.size();
    }
    out.append(text.substr(pos));
    return out;
  };
}

std::vector<std::string> hiddenIdentifiers(const Report& report) {
  std::vector<std::string> ids = Identifiers(report);
  // A part's serial number identifies the phone as well as its own does: the battery's, and the
  // serials of the parts compared with the factory record (the checks that name a part).
  // Details quote a serial cut at its "+", so the short form goes in too.
  const auto add = [&ids](const std::string& serial) {
    if (serial.empty()) return;
    ids.push_back(serial);
    if (auto plus = serial.find('+'); plus != std::string::npos && plus > 0)
      ids.push_back(serial.substr(0, plus));
  };
  if (report.Battery) add(report.Battery->Serial);
  for (const Check& c : report.Checks) {
    if (c.Short.empty()) continue;
    add(c.Factory.Value);
    add(c.Read.Value);
  }
  return ids;
}

Mask masker(bool hideIDs, const Report& report) {
  return masker(hideIDs, hideIDs ? hiddenIdentifiers(report) : std::vector<std::string>{});
}

}  // namespace velkaro::inspect
