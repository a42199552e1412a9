// A reference text held in Chinese and English, and the rule that picks one for a language.
// Every bilingual lookup of the device table goes through pickText so they all agree.
#pragma once

#include <string>
#include <string_view>

namespace velkaro::devtable {

struct Text {
  std::string Zh;
  std::string En;

  // The text for a language tag such as "zh-Hans", "de" or "en".
  const std::string& In(std::string_view lang) const;
};

// Chinese for a "zh…" tag when there is Chinese; else English when there is English; else the
// Chinese, which may be empty. Tables often hold only one of the two, so neither is required.
const std::string& pickText(const std::string& zh, const std::string& en, std::string_view lang);

}  // namespace velkaro::devtable
