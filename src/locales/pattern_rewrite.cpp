#include "locales/pattern_rewrite.h"

#include <unicode/messagepattern.h>

#include <algorithm>

namespace velkaro::locales {
namespace {

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::ranges::find(names, name) != names.end();
}

// The plural argument that a "#" inside the current branch stands for.
struct PluralScope {
  icu::UnicodeString name;
  bool asText = false;
  bool keepHash = false;  // with an offset, "#" is not the argument itself
};

class Rewriter {
 public:
  Rewriter(const icu::MessagePattern& mp, const std::vector<std::string>& asText,
           std::vector<std::string>& numberArgs)
      : mp(mp), src(mp.getPatternString()), asText(asText), numberArgs(numberArgs) {}

  // The source text [from, to) with the parts [first, last) inside it rewritten.
  icu::UnicodeString range(int32_t first, int32_t last, int32_t from, int32_t to,
                           const PluralScope* plural) {
    icu::UnicodeString out;
    int32_t pos = from;
    for (int32_t i = first; i < last; ++i) {
      const icu::MessagePattern::Part& part = mp.getPart(i);
      switch (part.getType()) {
        case UMSGPAT_PART_TYPE_REPLACE_NUMBER:
          if (plural == nullptr || plural->keepHash) break;
          out.append(src, pos, part.getIndex() - pos);
          if (plural->asText)
            out.append(u'{').append(plural->name).append(u'}');
          else
            out.append(u'{').append(plural->name).append(u", number}");
          pos = part.getLimit();
          break;
        case UMSGPAT_PART_TYPE_ARG_START:
          i = argument(i, out, pos, plural);
          break;
        default:
          break;
      }
    }
    out.append(src, pos, to - pos);
    return out;
  }

 private:
  // Rewrites the argument starting at part `start`; returns its limit part's index.
  int32_t argument(int32_t start, icu::UnicodeString& out, int32_t& pos,
                   const PluralScope* plural) {
    const icu::MessagePattern::Part& startPart = mp.getPart(start);
    const int32_t limit = mp.getLimitPartIndex(start);
    const icu::MessagePattern::Part& limitPart = mp.getPart(limit);
    const UMessagePatternArgType type = startPart.getArgType();
    if (type == UMSGPAT_ARG_TYPE_NONE || type == UMSGPAT_ARG_TYPE_SELECT) {
      return nestedMessages(start, limit, out, pos, plural);
    }

    const icu::UnicodeString name = mp.getSubstring(mp.getPart(start + 1));
    std::string utf8;
    name.toUTF8String(utf8);
    if (!contains(numberArgs, utf8)) numberArgs.push_back(utf8);
    const bool isPlural = type == UMSGPAT_ARG_TYPE_PLURAL || type == UMSGPAT_ARG_TYPE_SELECTORDINAL;

    if (contains(asText, utf8)) {
      out.append(src, pos, startPart.getIndex() - pos);
      int32_t other = isPlural ? otherBranch(start, limit) : -1;
      if (other < 0) {
        out.append(u'{').append(name).append(u'}');
      } else {
        const int32_t otherLimit = mp.getLimitPartIndex(other);
        PluralScope scope{name, true, false};
        out.append(range(other + 1, otherLimit, mp.getPart(other).getLimit(),
                         mp.getPart(otherLimit).getIndex(), &scope));
      }
      pos = limitPart.getLimit();
      return limit;
    }

    if (isPlural) {
      PluralScope scope{name, false, mp.getPluralOffset(start) != 0};
      return nestedMessages(start, limit, out, pos, &scope);
    }
    if (type == UMSGPAT_ARG_TYPE_SIMPLE) roundHalfUp(start, limit, out, pos);
    return limit;
  }

  // Copies a complex argument with its branches rewritten under `plural`.
  int32_t nestedMessages(int32_t start, int32_t limit, icu::UnicodeString& out, int32_t& pos,
                         const PluralScope* plural) {
    const icu::MessagePattern::Part& limitPart = mp.getPart(limit);
    out.append(range(start + 1, limit, pos, limitPart.getLimit(), plural));
    pos = limitPart.getLimit();
    return limit;
  }

  // Appends the rounding mode to a number skeleton that names none.
  void roundHalfUp(int32_t start, int32_t limit, icu::UnicodeString& out, int32_t& pos) {
    if (limit - start < 4) return;
    const icu::MessagePattern::Part& typePart = mp.getPart(start + 2);
    const icu::MessagePattern::Part& stylePart = mp.getPart(start + 3);
    if (typePart.getType() != UMSGPAT_PART_TYPE_ARG_TYPE ||
        stylePart.getType() != UMSGPAT_PART_TYPE_ARG_STYLE ||
        !mp.partSubstringMatches(typePart, u"number"))
      return;
    icu::UnicodeString style = mp.getSubstring(stylePart);
    if (!style.trim().startsWith(u"::") || style.indexOf(u"rounding-mode-") >= 0) return;
    out.append(src, pos, stylePart.getLimit() - pos);
    out.append(u" rounding-mode-half-up");
    pos = stylePart.getLimit();
  }

  // The MSG_START part of the plural's "other" branch, or -1.
  int32_t otherBranch(int32_t start, int32_t limit) const {
    for (int32_t i = start + 1; i < limit; ++i) {
      const icu::MessagePattern::Part& part = mp.getPart(i);
      if (part.getType() == UMSGPAT_PART_TYPE_ARG_SELECTOR &&
          mp.partSubstringMatches(part, u"other"))
        return i + 1;
      if (part.getType() == UMSGPAT_PART_TYPE_MSG_START) i = mp.getLimitPartIndex(i);
    }
    return -1;
  }

  const icu::MessagePattern& mp;
  const icu::UnicodeString& src;
  const std::vector<std::string>& asText;
  std::vector<std::string>& numberArgs;
};

}  // namespace

std::optional<PreparedPattern> preparePattern(const icu::UnicodeString& pattern,
                                              const std::vector<std::string>& asText) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError;
  icu::MessagePattern mp(pattern, &parseError, status);
  if (U_FAILURE(status)) return std::nullopt;

  PreparedPattern prepared;
  Rewriter rewriter(mp, asText, prepared.numberArgs);
  // Part 0 is the whole message's start; the last part its limit.
  const int32_t last = mp.countParts() - 1;
  for (int32_t i = 0; i < last && !prepared.hasArgs; ++i)
    prepared.hasArgs = mp.getPartType(i) == UMSGPAT_PART_TYPE_ARG_START;
  prepared.text = rewriter.range(1, last, 0, pattern.length(), nullptr);
  return prepared;
}

}  // namespace velkaro::locales
